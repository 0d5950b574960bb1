/*
 * Runs the sign-in screen: password sign-in, registration or telephone binding with an SMS code,
 * and sign-in through Weibo, WeChat or QQ, with the forms themselves built and checked by
 * LoginForms. Each request marks the screen busy and shows the HUD through startRequest. Sign-in,
 * registration and third-party requests pass no receiver and capture a QPointer to the screen, so
 * their answers still run after it has left; present() decides whether the screen is still on its
 * stack, and tellMember puts the message on whichever screen is shown instead. An accepted sign-in
 * goes through finishSignIn, which has MemberSession fetch the member's data, closes the other
 * sign-in screens through LoginScreens and leaves the screen.
 */
#include "account/LoginViewController.h"

#include "BuildConfig.h"
#include "account/AccountReply.h"
#include "account/CodeCountdown.h"
#include "account/LoginForms.h"
#include "account/LoginScreens.h"
#include "account/ThirdLoginAnswer.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/StringExtension.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/QQClient.h"
#include "platform/services/Services.h"
#include "platform/services/WeChatClient.h"
#include "platform/services/WeiboClient.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// One fallback text for failed sign-ins: refused server answers without a message, and Weibo and
// QQ failures.
const QString kSignInFailed = QStringLiteral("登录失败");

// The same property name LoginForms uses; here it marks the three third-party buttons and their
// captions.
const char *const kTagProperty = "tag";

// The third-party panel: its height, and the least room between it and the form's buttons.
constexpr int kPanelHeight = 120;
constexpr int kPanelGap = 10;

QString source() { return QStringLiteral("iosapp"); }
QString channel() { return QString::fromUtf8(BuildConfig::channel); }

// "/user/login" with the telephone (or any account) and password.
QVariantMap signInParameters(const MemberSession::Credentials &credentials)
{
    // The telephone goes as "username"; the password sign-in and the sign-in after registration
    // both build their parameters here, so the two stay alike.
    return {
        {QStringLiteral("username"), credentials.mobile},
        {QStringLiteral("password"), credentials.password},
        {QStringLiteral("source"), source()},
        {QStringLiteral("channel"), channel()},
    };
}

// The height of the screen's view under the navigation bar.
int viewHeight()
{
    return Screen::height() - Screen::navigationBarHeight;
}

// A sign-in that ends after its screen has gone tells the member on the screen shown now.
void tellMember(const QString &message)
{
    // Takes the selected tab's screen and descends to the top of its navigation stack; with no tab
    // bar, or a screen that is not a BaseViewController, the message is dropped.
    TabBarController *tabs = MainTabs::tabBarController();
    ViewController *shown = tabs ? tabs->selectedViewController() : nullptr;
    if (auto *nav = qobject_cast<NavigationController *>(shown))
        shown = nav->topViewController();
    if (auto *screen = qobject_cast<BaseViewController *>(shown))
        screen->showTool(message);
}

QString orFallback(const QString &message, const QString &fallback)
{
    // A message of whitespace only counts as empty, so "  " yields the fallback.
    return message.trimmed().isEmpty() ? fallback : message;
}
} // namespace

LoginViewController::LoginViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    // The permissions handed to the QQ authorisation in thirdLogin.
    m_permissions = {QStringLiteral("get_simple_userinfo")};
    // m_forms is a member, so these connections last as long as the screen.
    connect(&m_forms, &LoginForms::loginClicked, this, &LoginViewController::login);
    connect(&m_forms, &LoginForms::forgetClicked, this, &LoginViewController::retrievePassword);
    connect(&m_forms, &LoginForms::checkCodeClicked, this, &LoginViewController::checkCodeButtonAction);
    connect(&m_forms, &LoginForms::registerClicked, this, &LoginViewController::registerUser);
}

LoginViewController::~LoginViewController()
{
    // Drops the WeChat and Weibo observers added in viewDidLoad, whose handlers capture this.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void LoginViewController::setLoginType(int type)
{
    // Any other value becomes SignIn, for example an unknown 7; the binding flag reaches the forms
    // here, before viewDidLoad builds the code form whose button title depends on it.
    m_loginType = (type == Register || type == BindTelephone) ? type : SignIn;
    m_forms.setBinding(m_loginType == BindTelephone);
}

// ---------------------------------------------------------------- building

void LoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QWidget *v = view();
    Background::fill(v, Qt::white);

    if (m_loginType == BindTelephone) {
        setTitle(QStringLiteral("绑定手机号"));
        // Binding shows only the code form: no segment, no switching and no third-party panel.
        registerView()->show();
    } else {
        auto *segment = new QWidget;
        segment->setFixedSize(150, 30);
        auto *row = new QHBoxLayout(segment);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_segment = new QButtonGroup(this);
        m_segment->setExclusive(true);
        const QString style = QStringLiteral(
            "QPushButton { color: white; border: 1px solid white; background: transparent; }"
            "QPushButton:checked { color: %1; background: white; }")
                                  .arg(Palette::styleSheetColor(Palette::accent));
        const QStringList items{QStringLiteral("登录"), QStringLiteral("注册")};
        for (int i = 0; i < items.size(); ++i) {
            auto *item = new QPushButton(items[i], segment);
            item->setCheckable(true);
            item->setFocusPolicy(Qt::NoFocus);
            item->setStyleSheet(style);
            item->setFont(Palette::systemFont(Palette::bodyFontSize));
            row->addWidget(item);
            m_segment->addButton(item, i);
        }
        setTitleView(segment);
        // Both forms are built and shown here; segmentedAction then hides the one not chosen and
        // moves the panel onto the other.
        loginView()->show();
        registerView()->show();
        // setChecked emits no idClicked, so the first form is laid out by the direct call below.
        m_segment->button(m_loginType == Register ? 1 : 0)->setChecked(true);
        connect(m_segment, &QButtonGroup::idClicked, this, &LoginViewController::segmentedAction);
        segmentedAction(m_loginType == Register ? 1 : 0);
    }

    auto *back = new QToolButton;
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setIcon(QIcon(QPixmap::fromImage(ImageView::imageNamed(QStringLiteral("back"), back->devicePixelRatioF()))));
    back->setIconSize(QSize(22, 22));
    back->setAccessibleName(QStringLiteral("返回"));
    connect(back, &QToolButton::clicked, this, &LoginViewController::leftButton);
    setLeftBarButtonItem(back);

    // Hand-backs of WeChat and Weibo come as notifications; QQ answers through its session.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(NotificationName::WeChatLogin),
                       [this](const Notification &n) { WeChatLogin(n); });
    center.addObserver(this, QString::fromLatin1(NotificationName::WeiBoLogin),
                       [this](const Notification &n) { WeiBoLogin(n); });
    Services::qq().openSession(QString::fromUtf8(BuildConfig::qqAppId), this);
}

QWidget *LoginViewController::loginView()
{
    return m_forms.loginView();
}

QWidget *LoginViewController::registerView()
{
    return m_forms.registerView();
}

QWidget *LoginViewController::thirdLoginView()
{
    // Built once per screen; its buttons and captions are later found by object name, so the names
    // set here and in layoutThirdLoginButtons must match.
    if (m_thirdLoginView)
        return m_thirdLoginView;
    const int w = Screen::width();
    auto *panel = new QWidget(view());
    panel->hide(); // shown in the form on show; binding has none
    panel->resize(w, kPanelHeight);
    panel->setObjectName(QStringLiteral("thirdLoginView"));
    m_thirdLoginView = panel;

    QLabel *hint = MyControl::createLabelWithFrame(QRect((w - 150) / 2, 0, 150, 20), Palette::bodyFontSize,
                                                   QStringLiteral("用第三方账号快速登录"), Palette::secondaryText, panel);
    hint->setAlignment(Qt::AlignCenter);
    // Each side line fills the space beside the centred 150-wide hint, less 20: on a 375-wide
    // screen the hint starts at 112 and the lines are 92 long, at x = 20 and x = 262.
    const int lineLength = (w - 150) / 2 - 20;
    for (const int x : {hint->x() - lineLength, hint->x() + hint->width()}) {
        auto *line = new QWidget(panel);
        line->setGeometry(x, 10, lineLength, 1); // a hairline: half a point drawn as the thinnest line
        Background::fill(line, Palette::separator);
    }

    const QStringList captions{QStringLiteral("微博"), QStringLiteral("微信"), QStringLiteral("QQ")};
    // Button i gets the tag WeiboTag + i and its caption the tag 20 + i, in the order of captions:
    // Weibo, WeChat, QQ.
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(panel);
        button->setObjectName(QStringLiteral("thirdLogin%1").arg(WeiboTag + i));
        button->setProperty(kTagProperty, WeiboTag + i);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        button->setIcon(QIcon(QPixmap::fromImage(
            ImageView::imageNamed(QStringLiteral("thrid_login_%1").arg(i + 1), button->devicePixelRatioF()))));
        button->setIconSize(QSize(50, 50));
        button->setAccessibleName(captions[i]);
        // i is captured by value, so each button keeps its own tag.
        connect(button, &QPushButton::clicked, this, [this, i] { thirdLogin(WeiboTag + i); });

        QLabel *caption = MyControl::createLabelWithFrame(QRect(), Palette::smallFontSize, captions[i],
                                                          Palette::secondaryText, panel);
        caption->setObjectName(QStringLiteral("thirdLoginCaption%1").arg(20 + i));
        caption->setProperty(kTagProperty, 20 + i);
        caption->setAlignment(Qt::AlignCenter);
    }
    // Geometry comes only from layoutThirdLoginButtons; the captions were made with an empty
    // frame.
    layoutThirdLoginButtons();
    return panel;
}

void LoginViewController::layoutThirdLoginButtons()
{
    const int w = Screen::width();
    auto *weChat = m_thirdLoginView->findChild<QPushButton *>(QStringLiteral("thirdLogin%1").arg(WeChatTag));
    auto *weChatCaption = m_thirdLoginView->findChild<QLabel *>(QStringLiteral("thirdLoginCaption21"));
    // Without the WeChat application its button goes, and Weibo and QQ share the row.
    const bool withWeChat = Services::weChat().isWeChatInstalled();
    // Hiding is enough: the hidden button and caption keep their old geometry, and the loop below
    // skips them.
    weChat->setVisible(withWeChat);
    weChatCaption->setVisible(withWeChat);
    // With WeChat there are three slots of w / 3 starting at y 35; without it, two slots of w / 2
    // starting at y 40; on a 375-wide screen the slots are 125 or 187 wide.
    const int top = withWeChat ? 20 + 15 : 20 + 20;
    const int width = withWeChat ? w / 3 : w / 2;
    for (int i = 0; i < 3; ++i) {
        if (i == 1 && !withWeChat)
            continue;
        // Without WeChat, Weibo keeps slot 0 and QQ (i = 2) moves to slot 1.
        const int slot = withWeChat ? i : (i == 0 ? 0 : 1);
        auto *button = m_thirdLoginView->findChild<QPushButton *>(QStringLiteral("thirdLogin%1").arg(WeiboTag + i));
        auto *caption = m_thirdLoginView->findChild<QLabel *>(QStringLiteral("thirdLoginCaption%1").arg(20 + i));
        // The button is 50 high with a 15-high caption under it; both span the slot, so their
        // content is centred in it.
        button->setGeometry(slot * width, top, width, 50);
        caption->setGeometry(slot * width, top + 50, width, 15);
    }
}

void LoginViewController::placeThirdLoginView(const QWidget *form)
{
    // Windows under 568 high keep the panel 184 above the view's bottom, other windows 264.
    const int fromBottom = Screen::height() < 568 ? 184 : 264;
    // On a short window that place lies over the form's buttons ("注册", "忘记密码"): the panel
    // then sits under them, as low as the window allows.
    const int top = qMax(viewHeight() - fromBottom, m_forms.contentBottom(form) + kPanelGap);
    // Worked example: a view height of 603 with the code form ending at 274 gives max(339, 284) =
    // 339, then min(339, 483) = 339; a view height of 416 gives max(232, 284) = 284, then min(284,
    // 296) = 284.
    m_thirdLoginView->move(0, qMin(top, viewHeight() - kPanelHeight));
}

void LoginViewController::segmentedAction(int index)
{
    // Binding has one form only, so there is nothing to switch.
    if (m_loginType == BindTelephone)
        return;
    QWidget *shown = index == 0 ? loginView() : registerView();
    QWidget *hidden = index == 0 ? registerView() : loginView();
    QWidget *panel = thirdLoginView();
    // In Qt a widget is hidden when its parent changes, hence the explicit show below; the panel
    // now belongs to the shown form and hides with it.
    panel->setParent(shown);
    placeThirdLoginView(shown);
    panel->show();
    shown->show();
    shown->raise();
    hidden->hide();
    // Records which form is shown; BindTelephone is never set here.
    m_loginType = index == 0 ? SignIn : Register;
    // Keeps the segment in step when this is called from code, as after a failed sign-in that
    // follows a registration.
    if (m_segment && m_segment->button(index))
        m_segment->button(index)->setChecked(true);
}

// ---------------------------------------------------------------- keyboard

void LoginViewController::takeKeyboard()
{
    m_forms.takeKeyboard();
}

// ---------------------------------------------------------------- appearing

void LoginViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    takeKeyboard();
    // A count cut short by leaving the screen is not resumed: the member finds the button ready
    // for a new code.
    if (CodeCountdown *countdown = m_forms.countdown())
        countdown->reset();
}

// ---------------------------------------------------------------- requests

void LoginViewController::startRequest()
{
    // While busy, taps on sign-in, registration and code are ignored, and so are WeChat, Weibo and
    // QQ answers.
    m_busy = true;
    showHUD();
}

void LoginViewController::endRequest()
{
    m_busy = false;
    hideHUD();
}

void LoginViewController::notDone(const QPointer<LoginViewController> &shown, const QString &message)
{
    // For a screen no longer on its stack, the toast goes to the shown screen and its busy flag is
    // left as it is.
    LoginViewController *screen = present(shown);
    if (!screen) {
        tellMember(message);
        return;
    }
    screen->endRequest();
    screen->showTool(message);
}

void LoginViewController::checkCodeButtonAction()
{
    CodeCountdown *countdown = m_forms.countdown();
    // A tap is dropped while a request runs, before the code form exists, or while the countdown
    // runs.
    if (m_busy || !countdown || countdown->isRunning())
        return;
    const std::optional<QString> telephone = m_forms.codeTelephone();
    if (!telephone)
        return;
    startRequest();
    // The type is "bind" for binding and "reg" for the code form of any other screen.
    const QVariantMap parameters{
        {QStringLiteral("tel"), *telephone},
        {QStringLiteral("type"), m_loginType == BindTelephone ? QStringLiteral("bind") : QStringLiteral("reg")},
    };
    // Unlike the sign-in requests, this one passes the screen as its receiver, and its callbacks
    // use this directly.
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/verify")), parameters, this,
        [this](const QJsonValue &reply) {
            const AccountReply answer = AccountReply::read(reply, AccountReply::Carries::Nothing);
            if (!answer.accepted()) {
                notDone(this, answer.message(QStringLiteral("验证码发送失败")));
                return;
            }
            // The countdown starts only on an accepted answer, so a refused or failed request
            // leaves the button ready for another try.
            endRequest();
            if (CodeCountdown *running = m_forms.countdown())
                running->start();
        },
        [this] { notDone(this, ScreenLoad::failedRequestText()); });
}

bool LoginViewController::countingDown() const
{
    CodeCountdown *countdown = m_forms.countdown();
    // True only while the code form exists and its countdown runs.
    return countdown && countdown->isRunning();
}

void LoginViewController::daojishi()
{
    // Moves the countdown on by one step; does nothing before the code form exists.
    if (CodeCountdown *countdown = m_forms.countdown())
        countdown->tick();
}

void LoginViewController::login()
{
    if (m_busy)
        return;
    // On failure the forms have already shown the reason; nothing is sent and the screen stays
    // idle.
    const std::optional<MemberSession::Credentials> input = m_forms.signInInput();
    if (!input)
        return;
    takeKeyboard();
    startRequest();
    const MemberSession::Credentials credentials = *input;
    // Bound to no screen: a sign-in the server has taken counts also when the member left meanwhile.
    const QPointer<LoginViewController> self(this);
    // The QPointer captured below reads null once the screen is destroyed, and the helpers then
    // fall back to the shown screen.
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/user/login")), signInParameters(credentials), nullptr,
        [self, credentials](const QJsonValue &reply) {
            // Carries::SignIn expects the session in the answer; password sign-ins are tagged
            // PasswordSession so that the credentials can be kept.
            signInAnswered(self, AccountReply::read(reply, AccountReply::Carries::SignIn),
                           MemberSession::PasswordSession, credentials);
        },
        [self] { notDone(self, ScreenLoad::failedRequestText()); });
}

void LoginViewController::registerUser()
{
    if (m_busy)
        return;
    const std::optional<MemberSession::Credentials> credentials = m_forms.registrationInput();
    if (!credentials)
        return;
    takeKeyboard();
    sendRegistration(*credentials);
}

void LoginViewController::sendRegistration(const MemberSession::Credentials &credentials)
{
    // The code is read, trimmed, at send time; the telephone and password come from the checked
    // credentials.
    const QVariantMap parameters{
        {QStringLiteral("tel"), credentials.mobile},
        {QStringLiteral("verify"), m_forms.checkCode()},
        {QStringLiteral("password"), credentials.password},
        {QStringLiteral("source"), source()},
        {QStringLiteral("channel"), channel()},
    };
    const bool binding = m_loginType == BindTelephone;
    // A binding is for the session it was sent in: its pair is no one's once that session ended.
    const QString session = Config::currentConfig().token();
    // The session token was read just above, before sending, so the credentials are stored against
    // the session the binding was made in even if it changes before the answer.
    startRequest();
    // Bound to no screen: an account created or bound on the server is followed up, and the member
    // told, also when the screen is gone by the time the answer comes.
    const QPointer<LoginViewController> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(binding ? QStringLiteral("/member/bind/tel") : QStringLiteral("/user/reg")), parameters,
        nullptr,
        [self, binding, credentials, session](const QJsonValue &reply) {
            // An "ok" made the account or the binding, whatever it says besides: a new account
            // signs in through "/user/login", whose answer carries the session.
            const AccountReply answer = AccountReply::read(reply, AccountReply::Carries::Nothing);
            if (!answer.accepted()) {
                notDone(self, answer.message(binding ? QStringLiteral("绑定失败") : QStringLiteral("注册失败")));
                return;
            }
            if (!binding) {
                // The HUD and busy flag stay up: the sign-in that follows ends them.
                signInAfterRegistration(self, credentials);
                return;
            }
            // The server took the telephone and password: the silent re-login may use them.
            MemberSession::storeCredentials(credentials, session);
            LoginViewController *screen = present(self);
            if (!screen) {
                tellMember(QStringLiteral("绑定成功"));
                return;
            }
            screen->endRequest();
            // Binding is done, so the screen leaves its stack.
            screen->closeScreen();
        },
        [self] { notDone(self, ScreenLoad::failedRequestText()); });
}

void LoginViewController::signInAnswered(const QPointer<LoginViewController> &shown, const AccountReply &answer,
                                         int loginType, const std::optional<MemberSession::Credentials> &credentials)
{
    // A refusal shows the server's message, or kSignInFailed when there is none.
    if (answer.accepted())
        finishSignIn(shown, *answer.signIn(), loginType, credentials);
    else
        notDone(shown, answer.message(kSignInFailed));
}

void LoginViewController::signInAfterRegistration(const QPointer<LoginViewController> &screen,
                                                  const MemberSession::Credentials &credentials)
{
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/user/login")), signInParameters(credentials), nullptr,
        [screen, credentials](const QJsonValue &reply) {
            const AccountReply answer = AccountReply::read(reply, AccountReply::Carries::SignIn);
            if (!answer.accepted()) {
                // A failed follow-up sign-in is not a failed registration: the member is sent to
                // the sign-in form rather than shown an error.
                registrationSignInFailed(screen);
                return;
            }
            finishSignIn(screen, *answer.signIn(), RegisteredSession, credentials);
        },
        [screen] { registrationSignInFailed(screen); });
}

void LoginViewController::registrationSignInFailed(const QPointer<LoginViewController> &shown)
{
    // The account exists; the member signs in with it from the sign-in form.
    const QString message = QStringLiteral("注册成功，请登录");
    LoginViewController *screen = present(shown);
    if (!screen) {
        tellMember(message);
        return;
    }
    screen->endRequest();
    // The telephone is read before the forms switch, then written into the sign-in form with the
    // password cleared.
    const QString telephone = screen->phoneField() ? screen->phoneField()->text() : QString();
    // A binding screen has no sign-in form, so it only shows the toast.
    if (screen->m_loginType != BindTelephone) {
        screen->segmentedAction(0);
        screen->m_forms.offerSignIn(telephone);
    }
    screen->showTool(message);
}

LoginViewController *LoginViewController::present(const QPointer<LoginViewController> &screen)
{
    if (!screen)
        return nullptr;
    // A screen popped meanwhile lingers until its transition has ended: it is gone all the same.
    NavigationController *nav = screen->navigationController();
    // A screen with no navigation controller still counts as present; only one missing from its
    // controller's stack is treated as gone.
    if (nav && !nav->viewControllers().contains(screen.data()))
        return nullptr;
    return screen.data();
}

void LoginViewController::retrievePassword()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // Opens the find-password route on this stack with type 0; the sign-in screen stays under it.
    nav->pushViewController(ScreenRoutes::make(ScreenRoutes::FindPassWord, {{QStringLiteral("type"), 0}}), true);
}

void LoginViewController::leftButton()
{
    closeScreen();
}

void LoginViewController::closeScreen()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // When this screen is on top, it is popped with animation.
    if (nav->topViewController() == this) {
        nav->popViewControllerAnimated(true);
        return;
    }
    // Another screen lies over this one (the password screen): take only this one away.
    QList<ViewController *> stack = nav->viewControllers();
    stack.removeAll(this);
    // No animation, since the screen removed is not the one shown.
    nav->setViewControllers(stack, false);
}

// ---------------------------------------------------------------- WeChat, QQ, Weibo

void LoginViewController::thirdLogin(int tag)
{
    switch (tag) {
    case WeiboTag:
        // m_weiboPending records whether the request went out; WeiBoLogin ignores notifications
        // while it is false.
        m_weiboPending = Services::weibo().sendAuthorizeRequest(ServerConfig::webSiteUrl().toString(),
                                                                QStringLiteral("all"));
        // No Weibo to switch to (as on this desktop): no answer will come, so say so now.
        if (!m_weiboPending)
            showTool(kSignInFailed);
        break;
    case WeChatTag:
        // m_weChat remembers the request, so that WeChatLogin takes only the matching answer.
        m_weChat.request();
        break;
    case QQTag:
        // As QQ answers a sign-in it could not start: the member learns it failed.
        if (!Services::qq().authorize(m_permissions))
            QQLogin(2);
        break;
    default:
        break;
    }
}

void LoginViewController::WeChatLogin(const Notification &notification)
{
    // Only the answer to this screen's own request counts, once: a forged or replayed state, or
    // the answer to another screen's request, is not this screen's to spend.
    if (m_busy)
        return;
    // An empty code means the notification did not answer this screen's request, so it is ignored
    // without a toast.
    const QString code = m_weChat.take(notification.userInfo);
    if (code.isEmpty())
        return;
    sendThirdParty(QStringLiteral("/third/weixin/callback"), {{QStringLiteral("code"), code}},
                   MemberSession::WeChatSession);
}

void LoginViewController::WeiBoLogin(const Notification &notification)
{
    if (!m_weiboPending || m_busy)
        return;
    const std::optional<ThirdLoginAnswer::Weibo> answer = ThirdLoginAnswer::readWeibo(notification.userInfo);
    // Cleared before the answer is checked, so a second notification finds nothing pending and is
    // ignored.
    m_weiboPending = false;
    if (!answer) {
        showTool(kSignInFailed);
        return;
    }
    sendThirdParty(QStringLiteral("/third/weibo/callback"),
                   {{QStringLiteral("code"), answer->accessToken}, {QStringLiteral("uid"), answer->uid}},
                   MemberSession::WeiboSession);
}

void LoginViewController::QQLogin(int result)
{
    switch (result) {
    case 1: {
        // For result 1 the QQ token is sent as "code" when it is present and no request runs; a
        // busy screen drops it.
        const QString token = StringExtension::stringUtils(Services::qq().accessToken());
        if (token.isEmpty() || m_busy)
            return;
        sendThirdParty(QStringLiteral("/third/qq/callback"), {{QStringLiteral("code"), token}},
                       MemberSession::QQSession);
        break;
    }
    case 2:
        showTool(kSignInFailed);
        break;
    case 3:
        showTool(QStringLiteral("无网络连接，请设置网络"));
        break;
    default:
        break;
    }
}

void LoginViewController::sendThirdParty(const QString &path, const QVariantMap &parameters, int kind)
{
    startRequest();
    // Bound to no screen, as the password sign-in: the authorisation is spent once it is sent.
    const QPointer<LoginViewController> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(path), parameters, nullptr,
        [self, kind](const QJsonValue &reply) {
            // No credentials are passed on, so nothing is kept for the silent re-login after these
            // sign-ins.
            signInAnswered(self, AccountReply::read(reply, AccountReply::Carries::SignIn), kind, std::nullopt);
        },
        [self] { notDone(self, ScreenLoad::failedRequestText()); });
}

// ---------------------------------------------------------------- the session

void LoginViewController::requestUserInfo(const QJsonObject &msg, int loginType)
{
    // A reply without a usable token is no sign-in: nothing of the session is written.
    if (const std::optional<MemberSession::SignIn> signIn = MemberSession::readSignIn(msg))
        finishSignIn(this, *signIn, loginType, std::nullopt);
    else if (loginType == RegisteredSession)
        registrationSignInFailed(this);
    else
        notDone(this, ScreenLoad::failedRequestText());
}

void LoginViewController::finishSignIn(const QPointer<LoginViewController> &shown,
                                       const MemberSession::SignIn &signIn, int loginType,
                                       const std::optional<MemberSession::Credentials> &credentials)
{
    // After a registration, failure is reported through registrationSignInFailed, since the
    // account already exists.
    const bool afterRegistration = loginType == RegisteredSession;
    const auto failed = [shown, afterRegistration](const MemberSession::Outcome &outcome) {
        if (afterRegistration) {
            registrationSignInFailed(shown);
            return;
        }
        // A refusal with a non-blank message shows that message, a refusal with a blank one shows
        // kSignInFailed, and any other failure shows the network text.
        notDone(shown, outcome.kind == MemberSession::Outcome::Refused ? orFallback(outcome.message, kSignInFailed)
                                                                        : ScreenLoad::failedRequestText());
    };
    // The screen is busy again while the member's data is fetched; a screen that is already gone
    // skips this.
    if (LoginViewController *screen = present(shown))
        screen->startRequest();
    // The keychain pair only for a password sign-in, and only once the server took it.
    const int kind = afterRegistration ? int(MemberSession::PasswordSession) : loginType;
    // Credentials go on only for a password sign-in or a registration; third-party sign-ins pass
    // none.
    MemberSession::requestUserInfo(
        signIn, kind, (loginType == MemberSession::PasswordSession || afterRegistration) ? credentials : std::nullopt,
        [shown, failed](const MemberSession::Outcome &outcome) {
            if (!outcome.established()) {
                failed(outcome);
                return;
            }
            // Looked up again when the data arrives; when it is null, closeOthers has no screen to
            // keep, so every sign-in screen on a stack closes.
            LoginViewController *screen = present(shown);
            // Signed in: no sign-in screen is left behind on any stack.
            LoginScreens::closeOthers(screen);
            if (!screen) {
                tellMember(QStringLiteral("登录成功"));
                return;
            }
            screen->endRequest();
            // Back to the member centre's root when signed in from there, else to the opener.
            NavigationController *nav = screen->navigationController();
            ViewController *root = nav ? nav->rootViewController() : nullptr;
            // The class name is checked at run time: a stack rooted at MyViewController pops back
            // to that root, and any other stack loses only this screen.
            if (root && root->inherits("MyViewController"))
                nav->popToRootViewControllerAnimated(true);
            else
                screen->closeScreen();
        });
}

void LoginViewController::submitDeviceToken()
{
    // Forwarded unchanged to MemberSession.
    MemberSession::submitDeviceToken();
}
