#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class ImageButton;
class ImageView;
class QLabel;

// The 150-point header of the member centre. Signed out it offers sign-in and registration;
// signed in it shows the head portrait, the nickname, the account level and the baby's birthday,
// and a tap opens the profile. It redraws itself on "refresh_MyViewControl_head".
class UserInfoView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 150;

    explicit UserInfoView(QWidget *parent = nullptr);

    // Shows the signed-in or signed-out form and the member's data as they are now.
    void refreshUI();

    // Taps.
    void userInfomation();
    void login();
    void registerButton();
    void selectedHead();

    // Where a head portrait is loaded from: an absolute http(s) address as it is, anything else
    // a path on the static image host. Invalid (the placeholder stays) for an empty head or a
    // path that would leave the host's folder.
    static QUrl headAddress(const QString &head);
    // The birthday as shown: "未设置" when none is set.
    static QString birthdayText(const QString &babybirthday);

    ImageView *headPortrait() const { return m_headPortrait; }
    QLabel *userLabel() const { return m_userLabel; }
    QLabel *gradeLabel() const { return m_gradeLabel; }
    QLabel *ageLabel() const { return m_ageLabel; }
    ImageView *arrows() const { return m_arrows; }
    ImageButton *loginButton() const { return m_loginButton; }
    ImageButton *registerButtonView() const { return m_registerButton; }
    ImageView *background() const { return m_background; }

private:
    void layoutUI(bool signedIn);
    void showChosenHead(const QImage &image, const QString &path);
    void push(const QString &screen, int loginType = -1);

    ImageView *m_background = nullptr;
    ImageView *m_headPortrait = nullptr;
    QList<QWidget *> m_signedInViews;
    QLabel *m_userLabel = nullptr;
    QLabel *m_gradeLabel = nullptr;
    QLabel *m_ageLabel = nullptr;
    ImageView *m_arrows = nullptr;
    ImageButton *m_loginButton = nullptr;
    ImageButton *m_registerButton = nullptr;
    // The picture the member has just saved as the head, shown whole for as long as the profile's
    // "head" is still its path: the host keeps only a 70 x 70 copy.
    QString m_chosenHead;
    QImage m_chosenImage;
};
