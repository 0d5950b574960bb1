/*
 * Builds the member page's header. It has a background that opens the profile, a head portrait,
 * and either three caption–value lines with an arrow (signed in) or login and register buttons
 * (signed out). refreshUI picks the set through layoutUI and fills the values from UserCenter's
 * profile. It runs at construction and on each RefreshMyViewControlHead notification. A portrait
 * saved through HeadPortraitChanger is kept in m_chosenHead and m_chosenImage. It is shown in
 * place of the server's picture while the profile's head still equals the saved path. Navigation
 * goes through the navigation controller of the screen that holds this widget.
 */
#include "member/UserInfoView.h"

#include "member/HeadPortraitChanger.h"

#include "core/AppConfig.h"
#include "core/BaseViewController.h"
#include "core/Config.h"
#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "core/ScreenRoutes.h"
#include "core/ServerConfig.h"
#include "core/UserCenter.h"
#include "core/ViewExtension.h"
#include "goods/ImageButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace {
constexpr qreal kPortraitSide = 70;
constexpr qreal kCaptionLeft = 107.5;
constexpr qreal kCaptionTop = 51;
constexpr qreal kCaptionWidth = 70;
constexpr qreal kLineHeight = 16;
constexpr qreal kValueWidth = 150;
constexpr qreal kArrowWidth = 14;
constexpr qreal kArrowRight = 15;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 30;
constexpr int kButtonTop = 105;

QLabel *whiteLabel(QWidget *parent, const QRectF &frame, const QString &text)
{
    QLabel *label = MyControl::createLabelWithFrame(pixelRect(frame), Palette::bodyFontSize, text, Qt::white, parent);
    label->setFont(Palette::boldSystemFont(Palette::bodyFontSize));
    label->setWordWrap(false);
    // The whole header opens the profile: a tap on a label goes to the background beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

UserInfoView::UserInfoView(QWidget *parent) : QWidget(parent)
{
    const int W = Screen::width();
    resize(W, height);
    Background::fill(this, Palette::background);

    m_background = new ImageView(this);
    m_background->setGeometry(0, 0, W, height);
    m_background->setImageNamed(QStringLiteral("head_bg"));
    m_background->setUserInteractionEnabled(true);
    connect(m_background, &ImageView::clicked, this, &UserInfoView::userInfomation);

    m_headPortrait = new ImageView(this);
    m_headPortrait->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_headPortrait->setImageNamed(QStringLiteral("head"));
    connect(m_headPortrait, &ImageView::clicked, this, &UserInfoView::selectedHead);

    for (int line = 0; line < 3; ++line) {
        static const char *const captions[] = {"昵称：", "账户等级：", "宝宝生日："};
        // Lines are kLineHeight + 1 apart, so their tops are at 51, 68 and 85.
        const qreal top = kCaptionTop + line * (kLineHeight + 1);
        // m_signedInViews collects every view that only a signed-in member sees, for layoutUI to
        // show or hide together.
        m_signedInViews << whiteLabel(this, {kCaptionLeft, top, kCaptionWidth, kLineHeight}, QString::fromUtf8(captions[line]));
        // On a narrow phone the value ends before the arrow rather than under it.
        const qreal valueWidth = qMin(kValueWidth, W - kArrowRight - kArrowWidth - 4 - (kCaptionLeft + kCaptionWidth));
        QLabel *value = whiteLabel(this, {kCaptionLeft + kCaptionWidth, top, valueWidth, kLineHeight}, QString());
        m_signedInViews << value;
        (line == 0 ? m_userLabel : line == 1 ? m_gradeLabel : m_ageLabel) = value;
    }
    m_arrows = new ImageView(this);
    // The 18-point arrow is centred vertically and sits kArrowRight from the right edge.
    m_arrows->setGeometry(pixelRect({W - kArrowRight - kArrowWidth, (height - 18) / 2.0, kArrowWidth, 18}));
    m_arrows->setImageNamed(QStringLiteral("arrows"));
    m_signedInViews << m_arrows;

    m_loginButton = new ImageButton(QStringLiteral("head_login"), QString(), this);
    // The two buttons' outer edges are 150 apart around the centre. On a 375-wide screen, login
    // spans 112–172 and register spans 202–262.
    m_loginButton->setGeometry((W - 150) / 2, kButtonTop, kButtonWidth, kButtonHeight);
    m_registerButton = new ImageButton(QStringLiteral("head_register"), QString(), this);
    m_registerButton->setGeometry((W + 150) / 2 - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
    for (ImageButton *button : {m_loginButton, m_registerButton})
        button->setFont(Palette::systemFont(Palette::bodyFontSize));
    m_loginButton->setTitle(QStringLiteral("登录"), Qt::white);
    m_registerButton->setTitle(QStringLiteral("注册"), Qt::white);
    connect(m_loginButton, &QAbstractButton::clicked, this, &UserInfoView::login);
    connect(m_registerButton, &QAbstractButton::clicked, this, &UserInfoView::registerButton);

    // Each notification re-reads the login state and profile.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(NotificationName::RefreshMyViewControlHead),
                                                    [this](const Notification &) { refreshUI(); });
    // Refreshing once here makes the first layout match the current login state.
    refreshUI();
}

void UserInfoView::layoutUI(bool signedIn)
{
    // Signed in, the portrait sits at the left beside the captions. Signed out, it is centred
    // above the buttons.
    if (signedIn)
        m_headPortrait->setGeometry(pixelRect({17.5, 40, kPortraitSide, kPortraitSide}));
    else
        m_headPortrait->setGeometry(pixelRect({(width() - kPortraitSide) / 2, 20, kPortraitSide, kPortraitSide}));
    // A tap on the portrait starts a change only when signed in.
    m_headPortrait->setUserInteractionEnabled(signedIn);
    for (QWidget *view : std::as_const(m_signedInViews))
        view->setVisible(signedIn);
    m_loginButton->setVisible(!signedIn);
    m_registerButton->setVisible(!signedIn);
}

void UserInfoView::refreshUI()
{
    const bool signedIn = AppConfig::isLogin();
    layoutUI(signedIn);
    const std::shared_ptr<const UserInfoDTO> profile = UserCenter::defaultCenter().userInfoDTO();
    // If the member is signed in but no profile is loaded yet, only the layout changes. Signing
    // out forgets the chosen picture and shows the default head.
    if (!signedIn || !profile) {
        if (!signedIn) {
            m_chosenHead.clear();
            m_chosenImage = QImage();
            m_headPortrait->setImageNamed(QStringLiteral("head"));
        }
        return;
    }
    // The picture just chosen is shown directly, as long as the profile still names the path it
    // was saved under.
    if (!m_chosenImage.isNull() && profile->head() == m_chosenHead) {
        m_headPortrait->setImage(m_chosenImage);
    } else {
        // The head was changed elsewhere: the server's picture is the one to show.
        m_chosenHead.clear();
        m_chosenImage = QImage();
        const QUrl head = headAddress(profile->head());
        // An address that does not form a valid URL falls back to the built-in "head" picture.
        if (head.isValid())
            m_headPortrait->setImageWithURL(head, QStringLiteral("head"));
        else
            m_headPortrait->setImageNamed(QStringLiteral("head"));
    }
    // A value longer than its place ends in "…" before the arrow, not cut inside a character.
    const QString nickname = profile->nickname();
    // An empty nickname is replaced by the configured user name.
    FittedText::elide(m_userLabel, nickname.isEmpty() ? Config::currentConfig().userName() : nickname);
    FittedText::elide(m_gradeLabel, profile->levelname());
    FittedText::elide(m_ageLabel, birthdayText(profile->babybirthday()));
}

QUrl UserInfoView::headAddress(const QString &head)
{
    return HeadPortraitChanger::headAddress(head);
}

QString UserInfoView::birthdayText(const QString &babybirthday)
{
    // An empty birthday or "0000-00-00" shows 未设置. Any other string is shown as it is.
    return babybirthday.isEmpty() || babybirthday == QLatin1String("0000-00-00") ? QStringLiteral("未设置") : babybirthday;
}

void UserInfoView::push(const QString &screen, int loginType)
{
    ViewController *owner = ViewExtension::viewController(this);
    NavigationController *nav = owner ? owner->navigationController() : nullptr;
    // Without an enclosing screen or navigation controller, the tap does nothing.
    if (!nav)
        return;
    QVariantMap inputs;
    // A negative loginType sends no "type". Login passes 0 and register passes 1.
    if (loginType >= 0)
        inputs.insert(QStringLiteral("type"), loginType);
    nav->pushViewController(ScreenRoutes::make(screen, inputs), true);
}

void UserInfoView::userInfomation()
{
    // A tap on the background opens the profile only for a signed-in member.
    if (AppConfig::isLogin())
        push(ScreenRoutes::UserInfo);
}

void UserInfoView::selectedHead()
{
    // The portrait is replaced on the spot: photo or picture file, cropped, uploaded, saved.
    if (!AppConfig::isLogin())
        return;
    auto *owner = qobject_cast<BaseViewController *>(ViewExtension::viewController(this));
    // UniqueConnection keeps a changer that is already connected from calling showChosenHead
    // twice.
    if (HeadPortraitChanger *changer = HeadPortraitChanger::start(owner, HeadPortraitChanger::Saving::Profile))
        connect(changer, &HeadPortraitChanger::saved, this, &UserInfoView::showChosenHead, Qt::UniqueConnection);
}

void UserInfoView::showChosenHead(const QImage &image, const QString &path)
{
    // The path and image are stored, so refreshUI keeps showing this picture until the profile's
    // head changes.
    m_chosenHead = path;
    m_chosenImage = image;
    m_headPortrait->setImage(image);
}

void UserInfoView::login()
{
    push(ScreenRoutes::Login, 0);
}

void UserInfoView::registerButton()
{
    push(ScreenRoutes::Login, 1);
}
