#include "account/LoginViewController.h"

#include "BuildConfig.h"
#include "account/CodeCountdown.h"
#include "account/LoginScreens.h"
#include "account/ThirdLoginAnswer.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MainTabs.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ReplyEnvelope.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/StringExtension.h"
#include "platform/foundation/Json.h"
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
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString kNoNetwork = QStringLiteral("当前网络不可用，请检测网络设置");
const QString kSignInFailed = QStringLiteral("登录失败");

constexpr int kRowHeight = 50;
constexpr int kRowGap = 10;

const char *const kTagProperty = "tag";

QString source() { return QStringLiteral("iosapp"); }
QString channel() { return QString::fromUtf8(BuildConfig::channel); }

// "/user/login" with the telephone (or any account) and password.
QVariantMap signInParameters(const MemberSession::Credentials &credentials)
{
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
    TabBarController *tabs = MainTabs::tabBarController();
    ViewController *shown = tabs ? tabs->selectedViewController() : nullptr;
    if (auto *nav = qobject_cast<NavigationController *>(shown))
        shown = nav->topViewController();
    if (auto *screen = qobject_cast<BaseViewController *>(shown))
        screen->showTool(message);
}

QString orFallback(const QString &message, const QString &fallback)
{
    return message.trimmed().isEmpty() ? fallback : message;
}
} // namespace

LoginViewController::LoginViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    m_permissions = {QStringLiteral("get_simple_userinfo")};
}

LoginViewController::~LoginViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void LoginViewController::setLoginType(int type)
{
    m_loginType = (type == Register || type == BindTelephone) ? type : SignIn;
}

// ---------------------------------------------------------------- building

void LoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QWidget *v = view();
    Background::fill(v, Qt::white);

    if (m_loginType == BindTelephone) {
        setTitle(QStringLiteral("绑定手机号"));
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
        loginView()->show();
        registerView()->show();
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

QWidget *LoginViewController::makeForm()
{
    auto *form = new QWidget(view());
    form->setGeometry(0, 0, Screen::width(), viewHeight());
    Background::fill(form, Qt::white);
    form->installEventFilter(this); // a tap on the form closes the keyboard
    m_forms.append(form);
    return form;
}

QLineEdit *LoginViewController::addRow(QWidget *form, int row, const QString &icon, const QString &placeholder,
                                       int tag, int shorterBy)
{
    const int w = Screen::width();
    auto *rowView = new QWidget(form);
    rowView->setGeometry(0, kRowGap + row * (kRowHeight + kRowGap), w, kRowHeight);
    Background::fill(rowView, Palette::background);
    rowView->installEventFilter(this);
    m_forms.append(rowView);

    auto *image = new ImageView(rowView);
    image->setGeometry(18, (kRowHeight - 24) / 2, 24, 24);
    image->setImageNamed(icon);

    auto *field = new QLineEdit(rowView);
    const int x = 18 + 24 + 15;
    field->setGeometry(x, 0, w - 10 - x - shorterBy, kRowHeight);
    field->setPlaceholderText(placeholder);
    field->setFont(Palette::systemFont(Palette::bodyFontSize));
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    field->setProperty(kTagProperty, tag);
    field->installEventFilter(this);
    m_fields.append(field);
    connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
    return field;
}

QPushButton *LoginViewController::addActionButton(QWidget *form, int rows, const QString &title)
{
    const int w = Screen::width();
    const int lastRowBottom = kRowGap + rows * (kRowHeight + kRowGap) - kRowGap;
    auto *button = new QPushButton(title, form);
    button->setGeometry(18, lastRowBottom + 50, w - 36, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 7px; }")
                              .arg(Palette::styleSheetColor(Palette::accent)));
    button->setFont(Palette::systemFont(16));
    return button;
}

QWidget *LoginViewController::loginView()
{
    if (m_loginView)
        return m_loginView;
    QWidget *form = makeForm();
    m_loginView = form;
    m_userField = addRow(form, 0, QStringLiteral("account"), QStringLiteral("请输入手机号"), 1);
    m_userField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_userField->setClearButtonEnabled(true);
    // The keychain answers when it can; what the member typed meanwhile stays.
    Keychain::shared().password(MemberSession::keychainService, MemberSession::mobileAccount, this,
                                [this](const Keychain::PasswordResult &kept) {
                                    if (kept.ok() && m_userField && m_userField->text().isEmpty())
                                        m_userField->setText(kept.password);
                                });

    m_passwordField = addRow(form, 1, QStringLiteral("password"), QStringLiteral("请输入密码"), 2);
    m_passwordField->setEchoMode(QLineEdit::Password);
    m_passwordField->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_passwordField->setClearButtonEnabled(true);

    m_loginButton = addActionButton(form, 2, QStringLiteral("登录"));
    connect(m_loginButton, &QPushButton::clicked, this, &LoginViewController::login);

    m_forgetButton = new QPushButton(QStringLiteral("忘记密码"), form);
    m_forgetButton->setGeometry(Screen::width() - 95, m_loginButton->geometry().bottom() + 1 + 5, 95, 35);
    m_forgetButton->setFlat(true);
    m_forgetButton->setFocusPolicy(Qt::NoFocus);
    m_forgetButton->setCursor(Qt::PointingHandCursor);
    m_forgetButton->setFont(Palette::systemFont(Palette::bodyFontSize));
    m_forgetButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                      .arg(Palette::styleSheetColor(Palette::secondaryText)));
    connect(m_forgetButton, &QPushButton::clicked, this, &LoginViewController::retrievePassword);
    return form;
}

QWidget *LoginViewController::registerView()
{
    if (m_registerView)
        return m_registerView;
    QWidget *form = makeForm();
    m_registerView = form;
    m_phoneField = addRow(form, 0, QStringLiteral("account"), QStringLiteral("请输入11位手机号"), 3);
    m_phoneField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_phoneField->setClearButtonEnabled(true);

    m_checkCodeField = addRow(form, 1, QStringLiteral("checkcode"), QStringLiteral("请输入验证码"), 4, 83);
    m_checkCodeField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_checkCodeButton = CodeCountdown::makeButton(m_checkCodeField->parentWidget());
    m_countdown = new CodeCountdown(m_checkCodeButton, this);
    connect(m_checkCodeButton, &QPushButton::clicked, this, &LoginViewController::checkCodeButtonAction);

    m_registerPassWordFeild = addRow(form, 2, QStringLiteral("password"), QStringLiteral("请输入6-14位密码"), 5);
    m_registerPassWordFeild->setEchoMode(QLineEdit::Password);
    m_registerPassWordFeild->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_registerPassWordFeild->setClearButtonEnabled(true);

    m_registerButton =
        addActionButton(form, 3, m_loginType == BindTelephone ? QStringLiteral("绑定") : QStringLiteral("注册"));
    connect(m_registerButton, &QPushButton::clicked, this, &LoginViewController::registerUser);
    return form;
}

QWidget *LoginViewController::thirdLoginView()
{
    if (m_thirdLoginView)
        return m_thirdLoginView;
    const int w = Screen::width();
    auto *panel = new QWidget(view());
    panel->hide(); // shown in the form on show; binding has none
    const int fromBottom = Screen::height() < 568 ? 184 : 264;
    panel->setGeometry(0, viewHeight() - fromBottom, w, 120);
    panel->setObjectName(QStringLiteral("thirdLoginView"));
    m_thirdLoginView = panel;

    QLabel *hint = MyControl::createLabelWithFrame(QRect((w - 150) / 2, 0, 150, 20), Palette::bodyFontSize,
                                                   QStringLiteral("用第三方账号快速登录"), Palette::secondaryText, panel);
    hint->setAlignment(Qt::AlignCenter);
    const int lineLength = (w - 150) / 2 - 20;
    for (const int x : {hint->x() - lineLength, hint->x() + hint->width()}) {
        auto *line = new QWidget(panel);
        line->setGeometry(x, 10, lineLength, 1); // a hairline: half a point drawn as the thinnest line
        Background::fill(line, Palette::separator);
    }

    const QStringList captions{QStringLiteral("微博"), QStringLiteral("微信"), QStringLiteral("QQ")};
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
        connect(button, &QPushButton::clicked, this, [this, i] { thirdLogin(WeiboTag + i); });

        QLabel *caption = MyControl::createLabelWithFrame(QRect(), Palette::smallFontSize, captions[i],
                                                          Palette::secondaryText, panel);
        caption->setObjectName(QStringLiteral("thirdLoginCaption%1").arg(20 + i));
        caption->setProperty(kTagProperty, 20 + i);
        caption->setAlignment(Qt::AlignCenter);
    }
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
    weChat->setVisible(withWeChat);
    weChatCaption->setVisible(withWeChat);
    const int top = withWeChat ? 20 + 15 : 20 + 20;
    const int width = withWeChat ? w / 3 : w / 2;
    for (int i = 0; i < 3; ++i) {
        if (i == 1 && !withWeChat)
            continue;
        const int slot = withWeChat ? i : (i == 0 ? 0 : 1);
        auto *button = m_thirdLoginView->findChild<QPushButton *>(QStringLiteral("thirdLogin%1").arg(WeiboTag + i));
        auto *caption = m_thirdLoginView->findChild<QLabel *>(QStringLiteral("thirdLoginCaption%1").arg(20 + i));
        button->setGeometry(slot * width, top, width, 50);
        caption->setGeometry(slot * width, top + 50, width, 15);
    }
}

void LoginViewController::segmentedAction(int index)
{
    if (m_loginType == BindTelephone)
        return;
    QWidget *shown = index == 0 ? loginView() : registerView();
    QWidget *hidden = index == 0 ? registerView() : loginView();
    QWidget *panel = thirdLoginView();
    panel->setParent(shown);
    panel->lower(); // the form's own buttons stay above its transparent area
    panel->show();
    shown->show();
    shown->raise();
    hidden->hide();
    m_loginType = index == 0 ? SignIn : Register;
    if (m_segment && m_segment->button(index))
        m_segment->button(index)->setChecked(true);
}

// ---------------------------------------------------------------- keyboard

bool LoginViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_fields.contains(watched)) {
        m_selectedTextField = static_cast<QLineEdit *>(watched); // textFieldDidBeginEditing
    } else if (event->type() == QEvent::MouseButtonPress && m_forms.contains(watched)) {
        takeKeyboard();
    }
    return BaseViewController::eventFilter(watched, event);
}

void LoginViewController::takeKeyboard()
{
    if (m_selectedTextField)
        m_selectedTextField->clearFocus();
}

void LoginViewController::textFieldShouldReturn(QLineEdit *field)
{
    QLineEdit *next = nullptr;
    switch (field->property(kTagProperty).toInt()) {
    case 1: next = m_passwordField; break;
    case 3: next = m_checkCodeField; break;
    case 4: next = m_registerPassWordFeild; break;
    default: break;
    }
    if (next)
        next->setFocus();
    else
        field->clearFocus();
}

// ---------------------------------------------------------------- appearing

void LoginViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    takeKeyboard();
    // A count cut short by leaving the screen is not resumed: the member finds the button ready
    // for a new code.
    if (m_countdown)
        m_countdown->reset();
}

// ---------------------------------------------------------------- requests

void LoginViewController::startRequest()
{
    m_busy = true;
    showHUD();
}

void LoginViewController::endRequest()
{
    m_busy = false;
    hideHUD();
}

void LoginViewController::showRefusal(const QString &message, const QString &fallback)
{
    showTool(orFallback(message, fallback));
}

bool LoginViewController::refuseMobile(const QString &telephone)
{
    if (StringExtension::validateMobile(telephone))
        return false;
    showTool(telephone.size() == 11 ? QStringLiteral("手机号有误") : QStringLiteral("手机号只能为11位数字"));
    return true;
}

void LoginViewController::checkCodeButtonAction()
{
    if (m_busy || (m_countdown && m_countdown->isRunning()))
        return;
    if (!AppConfig::connectedToNetwork()) {
        showTool(kNoNetwork);
        return;
    }
    const QString telephone = m_phoneField->text();
    if (refuseMobile(telephone))
        return;
    startRequest();
    const QVariantMap parameters{
        {QStringLiteral("tel"), telephone},
        {QStringLiteral("type"), m_loginType == BindTelephone ? QStringLiteral("bind") : QStringLiteral("reg")},
    };
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/verify")), parameters, this,
        [this](const QJsonValue &reply) {
            endRequest();
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (!envelope.ok) {
                showRefusal(envelope.message(), QStringLiteral("验证码发送失败"));
                return;
            }
            m_countdown->start();
        },
        [this] { endRequest(); });
}

QTimer *LoginViewController::timer() const
{
    return m_countdown && m_countdown->isRunning() ? m_countdown->timer() : nullptr;
}

void LoginViewController::daojishi()
{
    if (m_countdown)
        m_countdown->tick();
}

void LoginViewController::login()
{
    if (m_busy)
        return;
    if (!AppConfig::connectedToNetwork()) {
        showTool(kNoNetwork);
        return;
    }
    const QString account = m_userField->text();
    const QString password = m_passwordField->text();
    if (account.isEmpty()) {
        showTool(QStringLiteral("请输入账号"));
        return;
    }
    if (password.isEmpty()) {
        showTool(QStringLiteral("请输入密码"));
        return;
    }
    takeKeyboard();
    startRequest();
    const MemberSession::Credentials credentials{account, password};
    // Bound to no screen: a sign-in the server has taken counts also when the member left meanwhile.
    const QPointer<LoginViewController> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/user/login")), signInParameters(credentials), nullptr,
        [self, credentials](const QJsonValue &reply) {
            signInAnswered(self, reply, MemberSession::PasswordSession, credentials);
        },
        [self] {
            if (LoginViewController *screen = present(self))
                screen->endRequest();
        });
}

bool LoginViewController::checkRegisterForm()
{
    if (!AppConfig::connectedToNetwork()) {
        showTool(kNoNetwork);
        return false;
    }
    if (refuseMobile(m_phoneField->text()))
        return false;
    // The server would refuse an empty code or a password out of the placeholder's range; say so here.
    if (m_checkCodeField->text().trimmed().isEmpty()) {
        showTool(QStringLiteral("请输入验证码"));
        return false;
    }
    const int length = int(m_registerPassWordFeild->text().size());
    if (length == 0) {
        showTool(QStringLiteral("请输入密码"));
        return false;
    }
    if (length < minPasswordLength || length > maxPasswordLength) {
        showTool(QStringLiteral("请输入6-14位密码"));
        return false;
    }
    return true;
}

void LoginViewController::registerUser()
{
    if (m_busy || !checkRegisterForm())
        return;
    takeKeyboard();
    sendRegistration();
}

void LoginViewController::sendRegistration()
{
    const MemberSession::Credentials credentials{m_phoneField->text(), m_registerPassWordFeild->text()};
    const QVariantMap parameters{
        {QStringLiteral("tel"), credentials.mobile},
        {QStringLiteral("verify"), m_checkCodeField->text().trimmed()},
        {QStringLiteral("password"), credentials.password},
        {QStringLiteral("source"), source()},
        {QStringLiteral("channel"), channel()},
    };
    const bool binding = m_loginType == BindTelephone;
    startRequest();
    // Bound to no screen: an account created or bound on the server is followed up, and the member
    // told, also when the screen is gone by the time the answer comes.
    const QPointer<LoginViewController> self(this);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(binding ? QStringLiteral("/member/bind/tel") : QStringLiteral("/user/reg")), parameters,
        nullptr,
        [self, binding, credentials](const QJsonValue &reply) {
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (!envelope.ok) {
                const QString refusal =
                    orFallback(envelope.message(), binding ? QStringLiteral("绑定失败") : QStringLiteral("注册失败"));
                LoginViewController *screen = present(self);
                if (!screen) {
                    tellMember(refusal);
                    return;
                }
                screen->endRequest();
                screen->showTool(refusal);
                return;
            }
            if (!binding) {
                signInAfterRegistration(self, credentials);
                return;
            }
            // The server took the telephone and password: the silent re-login may use them.
            MemberSession::storeCredentials(credentials);
            LoginViewController *screen = present(self);
            if (!screen) {
                tellMember(QStringLiteral("绑定成功"));
                return;
            }
            screen->endRequest();
            screen->closeScreen();
        },
        [self] {
            if (LoginViewController *screen = present(self))
                screen->endRequest();
        });
}

void LoginViewController::signInAnswered(const QPointer<LoginViewController> &shown, const QJsonValue &reply,
                                         int loginType, const std::optional<MemberSession::Credentials> &credentials)
{
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    if (envelope.ok) {
        finishSignIn(shown, Json::object(envelope.msg), loginType, credentials);
    } else if (LoginViewController *screen = present(shown)) {
        screen->endRequest();
        screen->showRefusal(envelope.message(), kSignInFailed);
    } else {
        tellMember(orFallback(envelope.message(), kSignInFailed));
    }
}

void LoginViewController::signInAfterRegistration(const QPointer<LoginViewController> &screen,
                                                  const MemberSession::Credentials &credentials)
{
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/user/login")), signInParameters(credentials), nullptr,
        [screen, credentials](const QJsonValue &reply) {
            const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
            if (!envelope.ok) {
                registrationSignInFailed(screen);
                return;
            }
            finishSignIn(screen, Json::object(envelope.msg), RegisteredSession, credentials);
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
    const QString telephone = screen->m_phoneField ? screen->m_phoneField->text() : QString();
    if (screen->m_loginType != BindTelephone) {
        screen->segmentedAction(0);
        screen->m_userField->setText(telephone);
        screen->m_passwordField->clear();
    }
    screen->showTool(message);
}

LoginViewController *LoginViewController::present(const QPointer<LoginViewController> &screen)
{
    if (!screen)
        return nullptr;
    // A screen popped meanwhile lingers until its transition has ended: it is gone all the same.
    NavigationController *nav = screen->navigationController();
    if (nav && !nav->viewControllers().contains(screen.data()))
        return nullptr;
    return screen.data();
}

void LoginViewController::retrievePassword()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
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
    if (nav->topViewController() == this) {
        nav->popViewControllerAnimated(true);
        return;
    }
    // Another screen lies over this one (the password screen): take only this one away.
    QList<ViewController *> stack = nav->viewControllers();
    stack.removeAll(this);
    nav->setViewControllers(stack, false);
}

// ---------------------------------------------------------------- WeChat, QQ, Weibo

void LoginViewController::thirdLogin(int tag)
{
    switch (tag) {
    case WeiboTag:
        m_weiboPending = Services::weibo().sendAuthorizeRequest(ServerConfig::webSiteUrl().toString(),
                                                                QStringLiteral("all"));
        // No Weibo to switch to (as on this desktop): no answer will come, so say so now.
        if (!m_weiboPending)
            showTool(kSignInFailed);
        break;
    case WeChatTag:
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
        [self, kind](const QJsonValue &reply) { signInAnswered(self, reply, kind, std::nullopt); },
        [self] {
            if (LoginViewController *screen = present(self))
                screen->endRequest();
        });
}

// ---------------------------------------------------------------- the session

void LoginViewController::requestUserInfo(const QJsonObject &msg, int loginType)
{
    finishSignIn(this, msg, loginType, std::nullopt);
}

void LoginViewController::finishSignIn(const QPointer<LoginViewController> &shown, const QJsonObject &msg,
                                       int loginType, const std::optional<MemberSession::Credentials> &credentials)
{
    const bool afterRegistration = loginType == RegisteredSession;
    const auto failed = [shown, afterRegistration](const MemberSession::Outcome &outcome) {
        if (afterRegistration) {
            registrationSignInFailed(shown);
            return;
        }
        LoginViewController *screen = present(shown);
        // A failed request says nothing on the screen, where the member sees the HUD go; once the
        // screen is gone, the member learns the sign-in did not happen.
        if (!screen) {
            tellMember(orFallback(outcome.message, kSignInFailed));
            return;
        }
        screen->endRequest();
        if (outcome.kind != MemberSession::Outcome::Failed)
            screen->showRefusal(outcome.message, kSignInFailed);
    };
    // A reply without a usable token is no sign-in: nothing of the session is written.
    const std::optional<MemberSession::SignIn> signIn = MemberSession::readSignIn(msg);
    if (!signIn) {
        failed({MemberSession::Outcome::Refused, {}});
        return;
    }
    if (LoginViewController *screen = present(shown))
        screen->startRequest();
    // The keychain pair only for a password sign-in, and only once the server took it.
    const int kind = afterRegistration ? int(MemberSession::PasswordSession) : loginType;
    MemberSession::requestUserInfo(
        *signIn, kind, (loginType == MemberSession::PasswordSession || afterRegistration) ? credentials : std::nullopt,
        [shown, failed](const MemberSession::Outcome &outcome) {
            if (!outcome.established()) {
                failed(outcome);
                return;
            }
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
            if (root && root->inherits("MyViewController"))
                nav->popToRootViewControllerAnimated(true);
            else
                screen->closeScreen();
        });
}

void LoginViewController::submitDeviceToken()
{
    MemberSession::submitDeviceToken();
}
