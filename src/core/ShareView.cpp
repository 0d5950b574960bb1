/*
 * Builds a bottom sheet of share targets over a dimming shade. The constructor lays out one button
 * per installed app, plus copy-link, each tagged by its position. showOnView moves the sheet onto
 * a view and slides it up; hideOnView slides it down, and detach takes it off when that slide
 * ends. A tap maps its tag to the target's title, and the title picks the handler. Each handler
 * checks the app again, sends the stored model through the share service, and reports the outcome
 * as a toast on the screen passed to showOnView.
 */
#include "core/ShareView.h"

#include "core/BaseViewController.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/services/QQClient.h"
#include "platform/services/Services.h"
#include "platform/services/ShareService.h"
#include "platform/services/WeChatClient.h"
#include "platform/services/WeiboClient.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShadeView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

const QString ShareView::momentsTitle = QStringLiteral("微信朋友圈");
const QString ShareView::friendTitle = QStringLiteral("微信好友");
const QString ShareView::weiboTitle = QStringLiteral("微博");
const QString ShareView::qzoneTitle = QStringLiteral("QQ空间");
const QString ShareView::copyLinkTitle = QStringLiteral("复制链接");

namespace {
constexpr int kTitleHeight = 50;
// The buttons sit 80 points below the board's top, 30 under the title bar.
constexpr int kButtonsTop = kTitleHeight + 30;
constexpr int kCaptionGap = 10;
constexpr int kCaptionHeight = 15;
const char kTagProperty[] = "tag";

} // namespace

ShareView::ShareView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const int W = Screen::width(), H = Screen::height();

    // The shade is an overlay like every sheet's: a tap on it closes the sheet, and its showing keeps
    // the rest of a double click from closing the sheet at once.
    auto *dim = new ShadeView(Qt::black, 0, this);
    dim->setGeometry(rect());
    dim->setTapAction([this] { hideOnView(); });
    m_bgView = dim;

    m_shareBoard = new QWidget(this);
    Background::fill(m_shareBoard, Palette::background);
    // The board starts just below the screen's bottom edge (y = H), hidden until place moves it
    // up.
    m_shareBoard->setGeometry(0, H, W, boardHeight);

    QLabel *title = MyControl::createLabelWithFrame(QRect(0, 0, W, kTitleHeight), 16, QStringLiteral("分享到..."),
                                                    Qt::black, m_shareBoard);
    title->setAlignment(Qt::AlignCenter);
    auto *line = new QWidget(m_shareBoard);
    Background::fill(line, Palette::separator);
    line->setGeometry(0, kTitleHeight - 1, W, 1);

    // The installed applications as they are now; a tap checks again, since they may change.
    const bool weChat = Services::weChat().isWeChatInstalled();
    // The order of these calls fixes each target's position and tag: both WeChat targets come
    // first when WeChat is present, and copy-link is always last.
    if (weChat) {
        addTarget(momentsTitle, QStringLiteral("share_pyq"));
        addTarget(friendTitle, QStringLiteral("share_wx"));
    }
    if (Services::weibo().isWeiboAppInstalled())
        addTarget(weiboTitle, QStringLiteral("share_wb"));
    if (Services::qq().isQQInstalled())
        addTarget(qzoneTitle, QStringLiteral("share_qqZone"));
    // Copy-link is added unconditionally, so the board never has zero targets.
    addTarget(copyLinkTitle, QStringLiteral("share_copylink"));

    m_slide.setDuration(animationMs);
    m_slide.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { place(value.toReal()); });
    // A finished slide detaches the sheet only if it ended hidden, so a show that interrupts a
    // hide keeps the sheet in place.
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        if (!m_shown)
            detach();
    });
    // Starts with a transparent shade and the board off screen, ready for the first slide up.
    place(0);
    hide();
}

ShareView::~ShareView()
{
    m_slide.stop();
}

void ShareView::addTarget(const QString &title, const QString &imageName)
{
    // The index is the number of targets added so far. For example, the third target gets i = 2,
    // sits at firstButtonX + 2 × buttonStep, and is tagged firstTag + 2.
    const int i = int(m_titles.size());
    const int x = int(firstButtonX + buttonStep * i);
    auto *button = new QPushButton(m_shareBoard);
    button->setGeometry(x, kButtonsTop, buttonSide, buttonSide);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    const QImage image = ImageView::imageNamed(imageName, button->devicePixelRatioF());
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setIconSize(QSize(buttonSide, buttonSide));
    const int tag = firstTag + i;
    button->setProperty(kTagProperty, tag);
    connect(button, &QPushButton::clicked, this, [this, tag] { shareTo(tag); });

    QLabel *caption = MyControl::createLabelWithFrame(
        QRect(x, kButtonsTop + buttonSide + kCaptionGap, buttonSide, kCaptionHeight), 11, title, Palette::secondaryText,
        m_shareBoard);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(false);
    // Shrinks to fit the button's width, as the captions of five targets must.
    QFont font = caption->font();
    // Drops the font one pixel at a time until the title fits the button's width, stopping at 6
    // px.
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(title) > buttonSide)
        font.setPixelSize(font.pixelSize() - 1);
    caption->setFont(font);

    m_titles << title;
    m_buttons << button;
}

// ---- Showing and hiding

QWidget *ShareView::bgView() const
{
    return m_bgView;
}

void ShareView::showOnView(QWidget *view, BaseViewController *viewController, const ShareModel &shareModel)
{
    // The screen and the model are stored even when view is null; in that case nothing is shown.
    m_baseVC = viewController;
    m_shareModel = shareModel;
    if (!view)
        return;
    m_shown = true;
    setParent(view);
    show();
    raise();
    animateTo(1);
}

void ShareView::hideOnView()
{
    // Hiding a sheet that is not shown does nothing, so repeated taps do not restart the slide.
    if (!m_shown)
        return;
    m_shown = false;
    animateTo(0);
}

void ShareView::animateTo(qreal progress)
{
    // The slide restarts from the current progress, so reversing mid-slide continues from where
    // the board is; with animations off, the sheet jumps to the end and a hide detaches at once.
    m_slide.stop();
    if (!Animations::enabled()) {
        place(progress);
        if (!m_shown)
            detach();
        return;
    }
    m_slide.setStartValue(m_progress);
    m_slide.setEndValue(progress);
    m_slide.start();
}

void ShareView::place(qreal progress)
{
    m_progress = progress;
    // At progress 0 the shade is clear and the board's top is at the screen's height (off screen);
    // at 1 the shade reaches dimmedOpacity and the board rests on the bottom edge.
    m_bgView->setAlpha(dimmedOpacity * progress);
    m_shareBoard->move(0, qRound(Screen::height() - boardHeight * progress));
}

void ShareView::detach()
{
    // Taken out of the view it covered; the screen that made the sheet keeps it.
    hide();
    setParent(nullptr);
}

// ---- Targets

void ShareView::shareTo(int tag)
{
    // The sheet starts closing before the share is sent, and even when the tag matches no target.
    hideOnView();
    // Tags map back to the index in m_titles; a tag outside that range does nothing.
    const int i = tag - firstTag;
    if (i < 0 || i >= m_titles.size())
        return;
    const QString &title = m_titles.at(i);
    // Dispatch goes by stored title, so a target's position on the board does not matter.
    if (title == momentsTitle)
        wechatFriend();
    else if (title == friendTitle)
        wechat();
    else if (title == weiboTitle)
        weibo();
    else if (title == qzoneTitle)
        qqzone();
    else if (title == copyLinkTitle)
        copyURL();
}

namespace {
ShareContent contentOf(const ShareModel &model)
{
    ShareContent content;
    content.title = model.title;
    content.text = model.text;
    content.image = model.image;
    content.url = QUrl(model.url);
    return content;
}
} // namespace

void ShareView::wechatFriend()
{
    // The install check is repeated at tap time, since the app may have been removed after the
    // sheet was built.
    if (!Services::weChat().isWeChatInstalled()) {
        toast(QStringLiteral("未安装微信"));
        return;
    }
    send(SharePlatform::WeChatTimeline, contentOf(m_shareModel));
}

void ShareView::wechat()
{
    if (!Services::weChat().isWeChatInstalled()) {
        toast(QStringLiteral("未安装微信"));
        return;
    }
    send(SharePlatform::WeChatSession, contentOf(m_shareModel));
}

void ShareView::weibo()
{
    if (!Services::weibo().isWeiboAppInstalled()) {
        toast(QStringLiteral("未安装微博"));
        return;
    }
    ShareContent content = contentOf(m_shareModel);
    // Weibo carries no separate link: it goes into the text, apart from the words so that the
    // link stays a link.
    QStringList parts;
    if (!m_shareModel.text.isEmpty())
        parts << m_shareModel.text;
    if (!m_shareModel.url.isEmpty())
        parts << m_shareModel.url;
    // Text and link are joined by a space: text "A" and link "B" give "A B", and if one is empty,
    // only the other remains.
    content.text = parts.join(QLatin1Char(' '));
    content.throughClient = true;
    send(SharePlatform::SinaWeibo, content);
}

void ShareView::qqzone()
{
    if (!Services::qq().isQQInstalled()) {
        toast(QStringLiteral("未安装QQ"));
        return;
    }
    send(SharePlatform::QZone, contentOf(m_shareModel));
}

void ShareView::send(SharePlatform platform, const ShareContent &content)
{
    // The outcome is dropped with the sheet: its screen is gone by then.
    Services::share().share(platform, content, [this](ShareState state) { shareResult(state); }, this);
}

void ShareView::copyURL()
{
    // A link that is only whitespace counts as empty.
    const QString url = m_shareModel.url.trimmed();
    if (url.isEmpty()) {
        // Nothing to copy: the clipboard keeps what the member had there.
        toast(QStringLiteral("复制失败"));
        return;
    }
    QGuiApplication::clipboard()->setText(url);
    toast(QStringLiteral("复制成功"));
}

void ShareView::shareResult(ShareState state)
{
    switch (state) {
    case ShareState::Success:
        toast(QStringLiteral("分享成功"));
        break;
    case ShareState::Fail:
        toast(QStringLiteral("分享失败"));
        break;
    case ShareState::Cancel:
        toast(QStringLiteral("取消分享"));
        break;
    // Begin shows nothing; only final states toast.
    case ShareState::Begin:
        break;
    }
}

void ShareView::toast(const QString &message)
{
    // Without a screen from showOnView, outcomes are silent.
    if (m_baseVC)
        m_baseVC->showTool(message);
}
