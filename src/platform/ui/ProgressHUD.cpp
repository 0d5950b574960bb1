#include "platform/ui/ProgressHUD.h"

#include "platform/ui/Screen.h"

#include <QChildEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include <algorithm>

namespace {
bool timedHidesHeld = false;
}
#include <cmath>

namespace {
constexpr int kFadeMs = 250;
constexpr qreal kCornerRadius = 10;
} // namespace

ProgressHUD::ProgressHUD(QWidget *view) : QWidget(view), m_detailsLabel(new QLabel(this))
{
    // Hidden explicitly, so that showing the covered view later does not show it too.
    QWidget::hide();
    setAttribute(Qt::WA_NoSystemBackground);
    m_detailsLabel->setTextFormat(Qt::PlainText);
    m_detailsLabel->setWordWrap(true);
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
    m_detailsLabel->setText(text);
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
        // Wide enough for the text, never closer than two margins to the view's edges.
        const int maxWidth = std::max(1, width() - 4 * margin);
        const QFontMetrics fm(m_detailsLabel->font());
        const QString message = m_detailsLabel->text();
        if (!message.isEmpty()) {
            const QRect r = fm.boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::AlignCenter | Qt::TextWordWrap, message);
            const int w = std::min(maxWidth, r.width() + 1);
            content = QSize(w, m_detailsLabel->heightForWidth(w));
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
