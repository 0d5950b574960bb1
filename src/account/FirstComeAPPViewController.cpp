/*
 * The screen met before the tabs, in one of two forms chosen when the view loads. For a new
 * version, AppConfig::isFirstComeIn leads to the guide: a paged scroll view of four pictures with
 * dots. Otherwise it builds the start screen, a single picture. initButton puts the ways in on the
 * last picture for a signed-out member. Every way out goes through finish, which posts
 * "StarAPP_To_Login" at most once. A WeChat sign-in runs login, then the WeChat notification, then
 * WeChatLogin, which trades the code for a token, then requestUserInfo, which fetches the profile
 * and sets up the session. Every failure in that chain ends in signInFailed.
 */
#include "account/FirstComeAPPViewController.h"

#include "BuildConfig.h"
#include "account/AccountReply.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MemberSession.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ScreenLoad.h"
#include "core/ScreenRoutes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Services.h"
#include "platform/services/WeChatClient.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <QGraphicsOpacityEffect>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {
// The words of each picture, drawn over it (the pictures themselves hold no text).
struct Caption {
    const char *title;
    const char *subtitle;
};
// The captions are indexed by page - 1, so the pages run from 1 to pageCount.
constexpr Caption kCaptions[FirstComeAPPViewController::pageCount] = {
    {"全球好货", "海外直采，正品直达你家"},
    {"正品保障", "海关监管，每一件都有来处"},
    {"轻松下单", "微信、支付宝、银联，随心支付"},
    {"悦选坊", "发现世界各地的美好生活"},
};
// Where each picture's drawing is centred, as a fraction of its height; the words sit under it.
// The last picture keeps its lower part free for the buttons.
qreal drawingCentre(int page)
{
    // Only the last page centres its drawing higher, at 0.30 of the height instead of 0.40.
    return page == FirstComeAPPViewController::pageCount ? 0.30 : 0.40;
}
// The main button's top: 200 points above the bottom of the picture that carries it.
int mainButtonTop(int height)
{
    // On a 568-point screen the main button's top is at 368.
    return height - 200;
}
// The words of a picture: a title and a subtitle under it.
struct Words {
    int titleSize;
    int titleHeight;
    int subtitleTop; // from the title's top
};
constexpr Words kWords{26, 34, 40};
// On a short window the last picture's words close up and shrink, to fit between its drawing and
// its buttons.
constexpr Words kShortWords{22, 28, 30};
constexpr int kSubtitleHeight = 20;
constexpr int kWordsAboveButtons = 6;
constexpr QColor kTitleColor{51, 51, 51};
constexpr QColor kStrollColor{82, 192, 243};
constexpr QColor kPhoneTitleColor{166, 165, 165};

QString signInFailedMessage()
{
    return QStringLiteral("登录失败，请稍后再试");
}
} // namespace

FirstComeAPPViewController::FirstComeAPPViewController(QObject *parent) : BaseViewController(parent) {}

QString FirstComeAPPViewController::pictureName(int page)
{
    // A height of exactly 480 still takes the "480" pictures; only taller screens get "568".
    const QString suffix = Screen::height() > 480 ? QStringLiteral("568") : QStringLiteral("480");
    // Page 3 on a screen taller than 480 becomes "launch568_03".
    return QStringLiteral("launch%1_0%2").arg(suffix).arg(page);
}

QList<ImageView *> FirstComeAPPViewController::pictures() const
{
    QList<ImageView *> list;
    // Pictures that have been deleted are left out of the list.
    for (const QPointer<ImageView> &picture : m_pictures)
        if (picture)
            list << picture.data();
    return list;
}

void FirstComeAPPViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The tab bar is hidden both on load and on every appearance, since other screens may show it
    // again in between.
    if (TabBarController *tabs = tabBarController())
        tabs->setTabBarHidden(true);
    Background::fill(view(), Qt::white);
    if (AppConfig::isFirstComeIn()) {
        m_isFirst = true;
        firstComeApp();
    } else {
        m_isFirst = false;
        startScreen();
    }
    // The observer is registered in both forms, since both may carry the WeChat button.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(NotificationName::WeChatLogin),
                                                    [this](const Notification &n) { WeChatLogin(n); });
}

void FirstComeAPPViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (TabBarController *tabs = tabBarController())
        tabs->setTabBarHidden(true);
}

void FirstComeAPPViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Back from a sign-in on the screen pushed from here: the way in is done.
    if (AppConfig::isLogin() && (!m_isFirst || (m_pageCtrl && m_pageCtrl->currentPage() == pageCount - 1)))
        finish();
}

ImageView *FirstComeAPPViewController::addPicture(QWidget *parent, int page, const QRect &frame)
{
    auto *picture = new ImageView(parent);
    picture->setGeometry(frame);
    picture->setImageNamed(pictureName(page));

    // The words start 100 points below the drawing's centre.
    const Caption &caption = kCaptions[page - 1];
    const int w = frame.width();
    // Worked example on a 480-point window, last page: top = 144 + 100 = 244 and wordsEnd = 280 -
    // 6 = 274. Since 244 + 40 + 20 = 304 is past 274, the short words are used, with top =
    // min(244, 274 - 30 - 20) = 224. At 568 points the last page's top of 270 reaches only 330,
    // under 362, so nothing changes.
    int top = qRound(frame.height() * drawingCentre(page)) + 100;
    Words words = kWords;
    // The last picture's words end above the buttons it may carry.
    const int wordsEnd = mainButtonTop(frame.height()) - kWordsAboveButtons;
    if (page == pageCount && top + words.subtitleTop + kSubtitleHeight > wordsEnd) {
        words = kShortWords;
        // qMin only ever moves the words up, never down.
        top = qMin(top, wordsEnd - words.subtitleTop - kSubtitleHeight);
    }
    QLabel *title = MyControl::createLabelWithFrame(QRect(0, top, w, words.titleHeight), words.titleSize,
                                                    QString::fromUtf8(caption.title), kTitleColor, picture);
    title->setFont(Palette::boldSystemFont(words.titleSize));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QLabel *subtitle = MyControl::createLabelWithFrame(QRect(0, top + words.subtitleTop, w, kSubtitleHeight),
                                                       Palette::bodyFontSize,
                                                       QString::fromUtf8(caption.subtitle), Palette::secondaryText,
                                                       picture);
    subtitle->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    picture->show();
    m_pictures << picture;
    return picture;
}

void FirstComeAPPViewController::firstComeApp()
{
    // The version is stored as soon as the guide is built, before any page has been seen.
    Config::currentConfig().setAppVersion(QString::fromLatin1(BuildConfig::appVersion));

    const int w = Screen::width();
    const int h = Screen::height();
    m_scrollView = new ScrollView(view());
    m_scrollView->setGeometry(0, 0, w, h);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBounces(false);
    m_scrollView->setBackgroundColor(Qt::transparent);
    // The content is four screens wide; a height of 0 leaves nothing to scroll vertically.
    m_scrollView->setContentSize(QSizeF(pageCount * w, 0));
    m_scrollView->setScrollDelegate(this);
    m_scrollView->show();

    m_pageCtrl = new PageControl(view());
    // The dots sit 62 points above the bottom of the screen.
    m_pageCtrl->setGeometry(0, h - 62, w, 20);
    m_pageCtrl->setNumberOfPages(pageCount);
    m_pageCtrl->setCurrentPage(0);
    m_pageCtrl->setCurrentPageIndicatorTintColor(QColor(137, 137, 137));
    m_pageCtrl->setPageIndicatorTintColor(QColor(219, 219, 219));
    m_pageCtrl->show();

    // Signed-in state is read once, when the guide is built: only a member signed out at that
    // moment gets the buttons.
    const bool signedOut = !AppConfig::isLogin();
    for (int page = 1; page <= pageCount; ++page) {
        // The top 20 points of each picture lie above the screen, under the status area.
        ImageView *picture = addPicture(nullptr, page, QRect((page - 1) * w, -20, w, h));
        m_scrollView->addSubview(picture);
        if (page == pageCount && signedOut)
            initButton(picture);
    }
}

void FirstComeAPPViewController::startScreen()
{
    initButton(addPicture(view(), pageCount, QRect(0, 0, Screen::width(), Screen::height())));
}

void FirstComeAPPViewController::initButton(ImageView *picture)
{
    picture->setUserInteractionEnabled(true);
    const int w = Screen::width();
    const int h = Screen::height();
    const bool hasWeChat = Services::weChat().isWeChatInstalled();

    m_mainButton = new QPushButton(hasWeChat ? QStringLiteral("使用微信登录") : QStringLiteral("使用手机登录"), picture);
    // The 240-wide main button is centred horizontally.
    m_mainButton->setGeometry((w - 240) / 2, mainButtonTop(h), 240, 50);
    m_mainButton->setCursor(Qt::PointingHandCursor);
    m_mainButton->setStyleSheet(Palette::accentButtonStyleSheet(25));
    // The tag picks the main button's way in, matching its title.
    const int mainTag = hasWeChat ? WeChatLoginTag : PhoneLoginTag;
    connect(m_mainButton, &QPushButton::clicked, this, [this, mainTag] { login(mainTag); });
    m_mainButton->show();

    m_stroll = new QPushButton(QStringLiteral("逛一逛"), picture);
    // bottom() + 1 is the first row under the main button, so "逛一逛" starts 20 points below it.
    m_stroll->setGeometry(m_mainButton->x(), m_mainButton->geometry().bottom() + 1 + 20, 240, 40);
    m_stroll->setCursor(Qt::PointingHandCursor);
    m_stroll->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                           " border-radius: 20px; }")
                                .arg(Palette::styleSheetColor(kStrollColor)));
    m_stroll->setFont(Palette::systemFont(16));
    // The effect belongs to the button, so it goes away with it.
    auto *faded = new QGraphicsOpacityEffect(m_stroll);
    faded->setOpacity(0.7);
    m_stroll->setGraphicsEffect(faded);
    connect(m_stroll, &QPushButton::clicked, this, &FirstComeAPPViewController::goStroll);
    m_stroll->show();

    if (hasWeChat) {
        m_phoneButton = new QPushButton(QStringLiteral("手机登录"), picture);
        // "手机登录" exists only when WeChat is installed; otherwise the main button already opens
        // telephone sign-in.
        m_phoneButton->setGeometry(w - 15 - 80, m_stroll->geometry().bottom() + 1 + 20, 80, 40);
        m_phoneButton->setFlat(true);
        m_phoneButton->setCursor(Qt::PointingHandCursor);
        m_phoneButton->setFont(Palette::systemFont(16));
        m_phoneButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                                         .arg(Palette::styleSheetColor(kPhoneTitleColor)));
        connect(m_phoneButton, &QPushButton::clicked, this, [this] { login(PhoneLoginTag); });
        m_phoneButton->show();
    }
}

void FirstComeAPPViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (!m_pageCtrl || Screen::width() <= 0)
        return;
    // The page is the truncated ratio: an offset of 600 on a 375-point screen gives 1.6, so page
    // 1.
    const float r = float(scrollView->contentOffset().x() / Screen::width());
    m_pageCtrl->setCurrentPage(int(r));
    // The dots would cover the buttons: they go as the last picture slides in.
    m_pageCtrl->setHidden(r > 2.0f);
}

void FirstComeAPPViewController::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    if (Screen::width() <= 0)
        return;
    // A signed-in member meeting a new version's guide leaves it on its last page.
    if (int(scrollView->contentOffset().x() / Screen::width()) == pageCount - 1 && AppConfig::isLogin())
        finish();
}

void FirstComeAPPViewController::login(int tag)
{
    if (saysOffline())
        return;
    if (tag == WeChatLoginTag) {
        // A WeChat request is not repeated while a sign-in is still in progress.
        if (!m_signingIn)
            m_weChat.request(); // the answer comes back as "WeChat_logoin"
    } else if (tag == PhoneLoginTag) {
        if (NavigationController *nav = navigationController())
            nav->pushViewController(ScreenRoutes::make(ScreenRoutes::Login, {{QStringLiteral("type"), 0}}), true);
    }
}

void FirstComeAPPViewController::goStroll()
{
    finish();
}

void FirstComeAPPViewController::finish()
{
    if (m_finished)
        return;
    // The flag makes every later call a no-op, so the notification is posted only once.
    m_finished = true;
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(NotificationName::StarAPPToLogin));
}

void FirstComeAPPViewController::WeChatLogin(const Notification &notification)
{
    // The screen on top answers: with the sign-in screen pushed over this one, the answer is its.
    if (m_signingIn || m_finished)
        return;
    // Without a navigation controller the answer is still handled here.
    if (NavigationController *nav = navigationController(); nav && nav->topViewController() != this)
        return;
    // An empty code ends the handling silently, with no HUD and no message.
    const QString code = m_weChat.take(notification.userInfo);
    if (code.isEmpty())
        return;

    // The flag and the HUD stay set across both requests and are cleared only by success or by
    // signInFailed.
    m_signingIn = true;
    showHUD();
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/third/weixin/callback")), {{QStringLiteral("code"), code}}, this,
        [this](const QJsonValue &reply) {
            const AccountReply answer = AccountReply::read(reply, AccountReply::Carries::SignIn);
            if (!answer.accepted()) {
                signInFailed(answer.message(signInFailedMessage()));
                return;
            }
            // The profile request carries the token from the sign-in answer.
            requestUserInfo(*answer.signIn());
        },
        [this] { signInFailed(ScreenLoad::failedRequestText()); });
}

void FirstComeAPPViewController::requestUserInfo(const MemberSession::SignIn &signIn)
{
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/member/user")), {{QStringLiteral("token"), signIn.token}}, this,
        [this, signIn](const QJsonValue &reply) {
            const AccountReply answer = AccountReply::read(reply, AccountReply::Carries::Profile);
            if (!answer.accepted()) {
                signInFailed(answer.message(signInFailedMessage()));
                return;
            }
            // A session that cannot be set up counts as a failed request.
            if (!MemberSession::establish(MemberSession::WeChatSession, signIn.token, signIn.expire,
                                          signIn.nickname, answer.msg().toObject())) {
                signInFailed(ScreenLoad::failedRequestText());
                return;
            }
            m_signingIn = false;
            hideHUD();
            const Config &config = Config::currentConfig();
            // The device token is sent only when the config holds one, and it is sent with the
            // config's token.
            if (!config.deviceToken().isEmpty()) {
                // Its answer changes nothing, so it is bound to no screen and outlives this one.
                NetWorking::defaultNetWorking().requestAddress(
                    NetWorking::apiAddress(QStringLiteral("/devicetoken/add")),
                    {{QStringLiteral("source"), QStringLiteral("ios")},
                     {QStringLiteral("token"), config.token()},
                     {QStringLiteral("device_token"), config.deviceToken()}},
                    nullptr, {}, {});
            }
            // A completed WeChat sign-in leaves the screen the same way "逛一逛" does.
            finish();
        },
        [this] { signInFailed(ScreenLoad::failedRequestText()); });
}

void FirstComeAPPViewController::signInFailed(const QString &message)
{
    m_signingIn = false;
    hideHUD();
    showTool(message);
}
