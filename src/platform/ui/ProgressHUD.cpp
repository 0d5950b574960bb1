#include "platform/ui/ProgressHUD.h"

#include "platform/ui/Screen.h"

#include <QChildEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {
bool timedHidesHeld = false;
constexpr int kFadeMs = 250;
constexpr qreal kCornerRadius = 10;
const QChar kEllipsis(0x2026);

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The longest start of `text` that, followed by "…", is no wider than `width`, cut between two
// characters as the member sees them (never inside a surrogate pair or before a combining mark).
QString elided(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    QString kept;
    for (int end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QString candidate = withoutTrailingSpace(text.left(end));
        if (metrics.horizontalAdvance(candidate + kEllipsis) > width)
            break;
        kept = candidate;
    }
    return kept + kEllipsis;
}

// The message in lines no wider than `width`: broken between words where it can, inside a word
// longer than a line (Chinese breaks between any two characters), never inside a character. At
// most as many lines as fit `height`; the last line shown of a longer text ends in "…".
QString brokenIntoLines(const QString &message, const QFont &font, qreal width, qreal height)
{
    QString text = message;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    const int maxLines = std::max(1, int((height + metrics.leading()) / metrics.lineSpacing()));
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart();
        const int end = start + line.textLength();
        if (lines.size() == maxLines - 1 && !withoutTrailingSpace(text.mid(end)).isEmpty()) {
            lines.append(elided(text.mid(start).replace(QChar::LineSeparator, QLatin1Char(' ')), metrics, width));
            break;
        }
        // The space or line separator a line ends at is not drawn.
        lines.append(withoutTrailingSpace(text.mid(start, end - start)));
        if (lines.size() == maxLines)
            break; // only blank lines follow
    }
    layout.endLayout();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}
} // namespace

ProgressHUD::ProgressHUD(QWidget *view) : QWidget(view), m_detailsLabel(new QLabel(this))
{
    // Hidden explicitly, so that showing the covered view later does not show it too.
    QWidget::hide();
    setAttribute(Qt::WA_NoSystemBackground);
    m_detailsLabel->setTextFormat(Qt::PlainText);
    m_detailsLabel->setAlignment(Qt::AlignCenter);
    QPalette pal = m_detailsLabel->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_detailsLabel->setPalette(pal);
    m_detailsLabel->hide();

    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { hide(m_hideAnimated); });

    watchParent(view);
    if (view)
        setGeometry(view->rect());
    layoutBox();
}

ProgressHUD::~ProgressHUD()
{
    if (m_fade)
        m_fade->stop();
}

ProgressHUD *ProgressHUD::showHUDAddedTo(QWidget *view, bool animated)
{
    auto *hud = new ProgressHUD(view);
    hud->raise();
    hud->show(animated);
    return hud;
}

ProgressHUD *ProgressHUD::showToast(QWidget *view, const QString &message, const QFont &font, int durationMs)
{
    auto *toast = new ProgressHUD(view);
    toast->m_toast = true;
    toast->setMode(Mode::Text);
    toast->setMargin(10);
    toast->setYOffset(-50);
    toast->setDetailsLabelFont(font);
    toast->setDetailsLabelText(message);
    toast->setRemoveFromSuperViewOnHide(true);
    // Every tap, on its box too, goes to what lies beneath, however long the message keeps it up.
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    toast->raise();
    toast->show(true);
    toast->hide(true, durationMs);
    return toast;
}

void ProgressHUD::setMode(Mode mode)
{
    m_mode = mode;
    layoutBox();
}

void ProgressHUD::setCustomView(QWidget *view)
{
    if (m_customView == view)
        return;
    delete m_customView.data();
    m_customView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutBox();
}

void ProgressHUD::setDetailsLabelText(const QString &text)
{
    m_detailsText = text;
    layoutBox();
}

void ProgressHUD::setDetailsLabelFont(const QFont &font)
{
    m_detailsLabel->setFont(font);
    layoutBox();
}

void ProgressHUD::setMargin(qreal margin)
{
    m_margin = std::max<qreal>(0, margin);
    layoutBox();
}

void ProgressHUD::setYOffset(qreal offset)
{
    m_yOffset = offset;
    layoutBox();
}

void ProgressHUD::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProgressHUD::setStaysOnTop(bool onTop)
{
    m_staysOnTop = onTop;
    if (onTop && !isHidden())
        raise();
}

void ProgressHUD::show(bool animated)
{
    m_hideTimer.stop();
    m_heldHideDelay = -1;
    m_hiding = false;
    stopFade();
    if (m_staysOnTop)
        raise();
    if (m_toast)
        takeOtherToastsAway();
    QWidget::show();
    layoutBox();
    if (animated && Animations::enabled())
        fade(1.0, false);
}

void ProgressHUD::hide(bool animated)
{
    m_hideTimer.stop();
    m_heldHideDelay = -1;
    if (isHidden() && !m_hiding)
        return;
    if (animated && Animations::enabled()) {
        if (!m_hiding) {
            m_hiding = true;
            fade(0.0, true);
        }
        return;
    }
    stopFade();
    finishHiding();
}

void ProgressHUD::hide(bool animated, int afterDelayMs)
{
    m_hideAnimated = animated;
    if (timedHidesHeld) {
        m_hideTimer.stop();
        m_heldHideDelay = std::max(0, afterDelayMs);
        return;
    }
    m_heldHideDelay = -1;
    m_hideTimer.start(std::max(0, afterDelayMs));
}

void ProgressHUD::setTimedHidesHeld(bool held)
{
    timedHidesHeld = held;
}

void ProgressHUD::fade(qreal to, bool thenFinishHiding)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(to > 0.5 ? 0.0 : 1.0);
        setGraphicsEffect(effect);
    }
    if (m_fade)
        m_fade->stop();
    auto *anim = new QPropertyAnimation(effect, "opacity", this);
    anim->setDuration(kFadeMs);
    anim->setStartValue(effect->opacity());
    anim->setEndValue(to);
    m_fade = anim;
    connect(anim, &QPropertyAnimation::finished, this, [this, anim, thenFinishHiding] {
        if (m_fade != anim)
            return; // replaced by a later show or hide
        m_fade = nullptr;
        anim->deleteLater();
        setGraphicsEffect(nullptr); // drawn directly again once the fade is over
        if (thenFinishHiding)
            finishHiding();
    });
    anim->start();
}

void ProgressHUD::stopFade()
{
    if (m_fade) {
        QPropertyAnimation *anim = m_fade;
        m_fade = nullptr;
        anim->stop();
        anim->deleteLater();
    }
    setGraphicsEffect(nullptr);
}

void ProgressHUD::finishHiding()
{
    m_hiding = false;
    QWidget::hide();
    emit wasHidden();
    if (m_removeOnHide) {
        setParent(nullptr);
        deleteLater();
    }
}

void ProgressHUD::takeOtherToastsAway()
{
    // Whatever screen of the window they cover: a lower screen's view stays in the window, hidden,
    // and shows its toast again when it comes back.
    QList<QPointer<ProgressHUD>> toasts;
    for (ProgressHUD *hud : window()->findChildren<ProgressHUD *>())
        if (hud != this && hud->m_toast)
            toasts << hud;
    // Held by guards: whoever hears that one has gone may take another along.
    for (const QPointer<ProgressHUD> &toast : toasts)
        if (toast)
            toast->hide(false);
}

void ProgressHUD::watchParent(QWidget *parent)
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parent;
    if (parent)
        parent->installEventFilter(this);
}

bool ProgressHUD::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        watchParent(parentWidget());
        if (parentWidget())
            setGeometry(parentWidget()->rect());
    }
    return QWidget::event(event);
}

bool ProgressHUD::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        if (event->type() == QEvent::Resize) {
            setGeometry(m_watched->rect());
        } else if (event->type() == QEvent::ChildAdded && m_staysOnTop && !isHidden()) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            if (child != this && child->isWidgetType())
                raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressHUD::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBox();
}

void ProgressHUD::layoutBox()
{
    const int margin = qRound(m_margin);
    QSize content;
    const bool text = m_mode == Mode::Text;
    m_detailsLabel->setVisible(text);
    if (m_customView)
        m_customView->setVisible(!text);
    if (text) {
        // Wide enough for the text, never closer than two margins to the view's edges; as tall as
        // its lines, which stop before the box would leave the view.
        const int maxWidth = std::max(1, width() - 4 * margin);
        const int maxHeight = std::max(1, height() - 4 * margin - 2 * qRound(std::abs(m_yOffset)));
        const QFont font = m_detailsLabel->font();
        // A pixel to spare for the rounding between the layout's widths and the label's.
        const QString shown = m_detailsText.isEmpty() ? QString() : brokenIntoLines(m_detailsText, font, maxWidth - 1, maxHeight);
        m_detailsLabel->setText(shown);
        if (!shown.isEmpty()) {
            const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::AlignCenter, shown);
            content = QSize(std::min(maxWidth, r.width() + 1), r.height());
        } else {
            content = QSize(0, 0);
        }
    } else if (m_customView) {
        content = m_customView->size().isEmpty() ? m_customView->sizeHint() : m_customView->size();
        content = content.expandedTo(QSize(0, 0));
    }
    const QSize boxSize = content + QSize(2 * margin, 2 * margin);
    const QPoint topLeft((width() - boxSize.width()) / 2,
                         (height() - boxSize.height()) / 2 + qRound(m_yOffset));
    m_box = QRect(topLeft, boxSize);
    const QRect contentRect(topLeft + QPoint(margin, margin), content);
    if (text)
        m_detailsLabel->setGeometry(contentRect);
    else if (m_customView)
        m_customView->setGeometry(contentRect);
    update();
}

void ProgressHUD::paintEvent(QPaintEvent *)
{
    if (m_color.alpha() == 0 || m_box.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(m_box), kCornerRadius, kCornerRadius);
    p.fillPath(path, m_color);
}
