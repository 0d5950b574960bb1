#pragma once

#include "core/MemberSession.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class BaseViewController;
class CodeCountdown;
class QLineEdit;
class QPushButton;
class QWidget;

// The forms of the sign-in screen: the password form (telephone, password, "登录", "忘记密码")
// and the code form (telephone, SMS code with its "获取验证码" countdown, password, and "注册" or
// "绑定"), each made on the screen's view when first asked for. Return moves to the next field, a
// tap beside the fields puts the keyboard away, and what a form holds is checked before anything
// is sent: the member is told what is missing or wrong. What is sent, and what comes of it, is
// the screen's; it learns of the buttons' taps through the signals.
//
// A member of its screen: made with it, gone with it. Its toasts are the screen's.
class LoginForms : public QObject
{
    Q_OBJECT
public:
    static constexpr int minPasswordLength = 6;
    static constexpr int maxPasswordLength = 14;

    explicit LoginForms(BaseViewController *screen);
    ~LoginForms() override;

    // The code form binds a telephone ("绑定") rather than registering; set before it is made.
    void setBinding(bool binding) { m_binding = binding; }

    QWidget *loginView();
    QWidget *registerView();
    QLineEdit *userField() const { return m_userField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QLineEdit *phoneField() const { return m_phoneField; }
    QLineEdit *checkCodeField() const { return m_checkCodeField; }
    QLineEdit *registerPassWordFeild() const { return m_registerPassWordFeild; }
    QPushButton *checkCodeButton() const { return m_checkCodeButton; }
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *registerButton() const { return m_registerButton; }
    QPushButton *forgetButton() const { return m_forgetButton; }
    // The code button's countdown; null until the code form is made.
    CodeCountdown *countdown() const { return m_countdown; }
    // The field being edited last.
    QLineEdit *selectedTextField() const { return m_selectedTextField; }

    void takeKeyboard();

    // The password form's account and password, or none after telling the member what is
    // missing (or that the network is down).
    std::optional<MemberSession::Credentials> signInInput();
    // The code form's telephone for an SMS code, or none after telling the member why not.
    std::optional<QString> codeTelephone();
    // The code form's telephone and password, once the network, the telephone, the code and the
    // password's length pass; none after telling the member which did not.
    std::optional<MemberSession::Credentials> registrationInput();
    // The code as typed, without spaces around it.
    QString checkCode() const;
    // Where the form's own rows and buttons end, in points from its top.
    int contentBottom(const QWidget *form) const;
    // The password form again, with the telephone the member has just registered and no password.
    void offerSignIn(const QString &telephone);

signals:
    void loginClicked();
    void forgetClicked();
    void checkCodeClicked();
    void registerClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeForm();
    QLineEdit *addRow(QWidget *form, int row, const QString &icon, const QString &placeholder, int tag,
                      int shorterBy = 0);
    // The telephone row (the first) and a password row of a form.
    QLineEdit *addTelephoneRow(QWidget *form, const QString &placeholder, int tag);
    QLineEdit *addPasswordRow(QWidget *form, int row, const QString &placeholder, int tag);
    QPushButton *addActionButton(QWidget *form, int rows, const QString &title);
    void textFieldShouldReturn(QLineEdit *field);
    // The telephone's mobile-rule toast, or false when the number passes.
    bool refuseMobile(const QString &telephone);
    // The network's toast, or false when it is up.
    bool refuseOffline();

    BaseViewController *m_screen;
    bool m_binding = false;
    QPointer<QWidget> m_loginView;
    QPointer<QWidget> m_registerView;
    QPointer<QLineEdit> m_userField;
    QPointer<QLineEdit> m_passwordField;
    QPointer<QLineEdit> m_phoneField;
    QPointer<QLineEdit> m_checkCodeField;
    QPointer<QLineEdit> m_registerPassWordFeild;
    QPointer<QPushButton> m_checkCodeButton;
    QPointer<QPushButton> m_loginButton;
    QPointer<QPushButton> m_registerButton;
    QPointer<QPushButton> m_forgetButton;
    QPointer<QLineEdit> m_selectedTextField;
    // Plain pointers for the event filter, which may see a widget that is being destroyed.
    QList<QObject *> m_forms;
    QList<QObject *> m_fields;
    CodeCountdown *m_countdown = nullptr; // made with the code form
};
