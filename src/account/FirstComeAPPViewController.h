#pragma once

#include "account/WeChatAuthorisation.h"
#include "core/BaseViewController.h"
#include "core/MemberSession.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

#include <QList>
#include <QPointer>
#include <QPushButton>

struct Notification;

// The screen met before the tabs. For a new version it is the guide: four pictures paged
// through sideways, the version stored at once so the guide comes once per version. Otherwise,
// for a member signed out, it is the start screen: the fourth picture alone. Where the member is
// signed out the fourth picture carries the ways in: WeChat sign-in, the telephone sign-in screen,
// and "逛一逛" into the shop without signing in. The screen ends by posting "StarAPP_To_Login".
class FirstComeAPPViewController : public BaseViewController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    // Tags of the sign-in buttons.
    enum LoginTag : int { WeChatLoginTag = 111, PhoneLoginTag = 222 };
    static constexpr int pageCount = 4;

    explicit FirstComeAPPViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The guide form (true) or the start screen (false); decided when the view loads.
    bool isFirst() const { return m_isFirst; }
    // The guide's pages and dots; null on the start screen.
    ScrollView *scrollView() const { return m_scrollView; }
    PageControl *pageCtrl() const { return m_pageCtrl; }
    // The pictures: four in the guide, one on the start screen.
    QList<ImageView *> pictures() const;

    // The buttons on the last picture, null where they are not shown: the main button
    // ("使用微信登录", or "使用手机登录" without WeChat), "逛一逛" and "手机登录".
    QPushButton *mainButton() const { return m_mainButton; }
    QPushButton *strollButton() const { return m_stroll; }
    QPushButton *phoneButton() const { return m_phoneButton; }

    // Button actions: a sign-in button by its tag, and "逛一逛".
    void login(int tag);
    void goStroll();

    // "launch<suffix>_0<page>": suffix "568" on screens taller than 480 points, "480" otherwise.
    static QString pictureName(int page);

    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

private:
    void firstComeApp();
    void startScreen();
    ImageView *addPicture(QWidget *parent, int page, const QRect &frame);
    void initButton(ImageView *picture);
    void finish();
    void WeChatLogin(const Notification &notification);
    // The session step after a WeChat sign-in that brought a token (an "ok" without one is no sign-in).
    void requestUserInfo(const MemberSession::SignIn &signIn);
    void signInFailed(const QString &message);

    bool m_isFirst = false;
    bool m_finished = false;
    bool m_signingIn = false;
    QPointer<ScrollView> m_scrollView;
    QPointer<PageControl> m_pageCtrl;
    QList<QPointer<ImageView>> m_pictures;
    QPointer<QPushButton> m_mainButton;
    QPointer<QPushButton> m_stroll;
    QPointer<QPushButton> m_phoneButton;
    WeChatAuthorisation m_weChat;
};
