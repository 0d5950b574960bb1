#pragma once

#include "account/LoginForms.h"
#include "account/WeChatAuthorisation.h"
#include "core/BaseViewController.h"
#include "core/MemberSession.h"
#include "platform/services/QQClient.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <optional>

class AccountReply;
class QButtonGroup;
struct Notification;

// The one screen through which a member signs in (telephone and password, or WeChat, QQ, Weibo),
// registers with an SMS code, or binds a telephone when the server asks for one. Every successful
// sign-in ends in requestUserInfo, which loads the profile and only then records the session.
// The password and code forms, with their checks, are its LoginForms.
class LoginViewController : public BaseViewController, public QQSessionDelegate
{
    Q_OBJECT
public:
    // The screen's modes (LoginType).
    enum Mode { SignIn = 0, Register = 1, BindTelephone = 2 };
    // Session kinds handed to requestUserInfo beyond MemberSession's: a password sign-in right
    // after a registration (stored as a password session).
    static constexpr int RegisteredSession = 5;
    // Buttons of the third-party panel, by tag.
    enum ThirdLoginTag { WeiboTag = 10, WeChatTag = 11, QQTag = 12 };
    static constexpr int minPasswordLength = LoginForms::minPasswordLength;
    static constexpr int maxPasswordLength = LoginForms::maxPasswordLength;

    explicit LoginViewController(QObject *parent = nullptr);
    ~LoginViewController() override;

    // The mode, set before the push; anything but Register or BindTelephone is SignIn.
    int LoginType() const { return m_loginType; }
    void setLoginType(int type);

    QWidget *loginView();
    QWidget *registerView();
    QWidget *thirdLoginView();
    QLineEdit *userField() const { return m_forms.userField(); }
    QLineEdit *passwordField() const { return m_forms.passwordField(); }
    QLineEdit *phoneField() const { return m_forms.phoneField(); }
    QLineEdit *checkCodeField() const { return m_forms.checkCodeField(); }
    QLineEdit *registerPassWordFeild() const { return m_forms.registerPassWordFeild(); }
    QPushButton *checkCodeButton() const { return m_forms.checkCodeButton(); }
    QPushButton *loginButton() const { return m_forms.loginButton(); }
    QPushButton *registerButton() const { return m_forms.registerButton(); }
    QPushButton *forgetButton() const { return m_forms.forgetButton(); }
    // The sign-in / register switch; null in BindTelephone mode.
    QButtonGroup *segmentedControl() const { return m_segment; }
    // Whether the code button's countdown runs.
    bool countingDown() const;
    QStringList permissions() const { return m_permissions; }
    QLineEdit *selectedTextField() const { return m_forms.selectedTextField(); }
    // A request of the screen is on its way: taps on the forms' buttons send nothing more.
    bool isBusy() const { return m_busy; }

    void segmentedAction(int index);
    // "获取验证码": asks for an SMS code for the registration form's telephone.
    void checkCodeButtonAction();
    // One step of the countdown (CodeCountdown::tick).
    void daojishi();
    void login();
    void registerUser();
    void retrievePassword();
    void leftButton();
    void takeKeyboard();
    void thirdLogin(int tag);
    void WeChatLogin(const Notification &notification);
    void WeiBoLogin(const Notification &notification);
    // 1 QQ signed in, 2 it did not, 3 it found no network.
    void QQLogin(int result);
    // The session step after a sign-in reply msg: "/member/user" with its token, then the session.
    void requestUserInfo(const QJsonObject &msg, int loginType);
    void submitDeviceToken();

    void qqDidLogin() override { QQLogin(1); }
    void qqDidNotLogin(bool cancelled) override
    {
        Q_UNUSED(cancelled)
        QQLogin(2);
    }
    void qqDidNotNetWork() override { QQLogin(3); }

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void layoutThirdLoginButtons();
    // The third-party panel's place in form.
    void placeThirdLoginView(const QWidget *form);
    void sendRegistration(const MemberSession::Credentials &credentials);
    // The steps after a sign-in, a registration or a binding reply run whether or not the screen
    // still lives (`screen` null once it is gone): the server has acted on them. With the screen
    // gone the member learns the outcome on the screen shown now.
    static void signInAfterRegistration(const QPointer<LoginViewController> &screen,
                                        const MemberSession::Credentials &credentials);
    static void registrationSignInFailed(const QPointer<LoginViewController> &screen);
    // The screen while the member still has it: null once destroyed or taken off its stack.
    static LoginViewController *present(const QPointer<LoginViewController> &screen);
    // The reply of "/user/login" or of a WeChat, QQ or Weibo callback: on to the session step, or
    // the refusal shown.
    static void signInAnswered(const QPointer<LoginViewController> &screen, const AccountReply &answer,
                               int loginType, const std::optional<MemberSession::Credentials> &credentials);
    // requestUserInfo with the keychain pair of a password sign-in.
    static void finishSignIn(const QPointer<LoginViewController> &screen, const MemberSession::SignIn &signIn,
                             int loginType, const std::optional<MemberSession::Credentials> &credentials);
    // An action that did not go through: the wait ends and the member is told, on this screen
    // while the member still has it, else on the screen shown now. What was typed stays.
    static void notDone(const QPointer<LoginViewController> &screen, const QString &message);
    void sendThirdParty(const QString &path, const QVariantMap &parameters, int kind);
    void startRequest();
    void endRequest();
    void closeScreen();

    int m_loginType = SignIn;
    LoginForms m_forms{this};
    QPointer<QWidget> m_thirdLoginView;
    QButtonGroup *m_segment = nullptr;
    QStringList m_permissions;
    bool m_busy = false;
    WeChatAuthorisation m_weChat;
    bool m_weiboPending = false;
};
