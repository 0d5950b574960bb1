#include "home/HomeActivityCardView.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGuard.h"

#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <cmath>

namespace {
constexpr int kCloseSize = 35;
}

HomeActivityCardView::HomeActivityCardView(const QRect &frame, bool closable, QWidget *parent)
    : QWidget(parent), m_frame(frame)
{
    setGeometry(frame);
    m_imageView = new ImageView(this);
    m_imageView->setGeometry(rect());
    if (closable) {
        m_closeButton = new QPushButton(this);
        m_closeButton->setObjectName(QStringLiteral("activityClose"));
        m_closeButton->setFlat(true);
        m_closeButton->setStyleSheet(QStringLiteral("border: none;"));
        m_closeButton->setIcon(QIcon(ImageView::pathForImageNamed(QStringLiteral("del"))));
        m_closeButton->setIconSize(QSize(kCloseSize, kCloseSize));
        m_closeButton->setGeometry(width() - kCloseSize, 0, kCloseSize, kCloseSize);
        m_closeButton->raise();
    }
}

void HomeActivityCardView::setScale(qreal scale)
{
    m_scale = std::max<qreal>(scale, 0.01);
    const QPointF centre = QRectF(m_frame).center();
    const qreal w = m_frame.width() * m_scale, h = m_frame.height() * m_scale;
    setGeometry(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h).toRect());
}

void HomeActivityCardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_imageView->setGeometry(rect());
    if (m_closeButton) {
        // The button keeps its size at the scaled card's corner.
        m_closeButton->setGeometry(width() - kCloseSize, 0, kCloseSize, kCloseSize);
    }
}

void HomeActivityCardView::popIn(QWidget *dimming)
{
    m_dimming = dimming;
    const QList<AlertView *> open = AlertView::visibleAlerts();
    m_waitingForAlert = !open.isEmpty();
    if (m_waitingForAlert) {
        // An alert deletes itself once answered; each one seen here is waited for.
        for (AlertView *alert : open)
            connect(alert, &QObject::destroyed, this, &HomeActivityCardView::alertClosed, Qt::UniqueConnection);
        return;
    }
    showNow();
}

void HomeActivityCardView::alertClosed()
{
    // Looked at once the alert has gone (it may go with its window): the answer may have opened
    // another alert, which the card waits for too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_waitingForAlert)
                popIn(m_dimming);
        },
        Qt::QueuedConnection);
}

void HomeActivityCardView::showNow()
{
    if (m_dimming) {
        m_dimming->show();
        m_dimming->raise();
    }
    show();
    raise();
    // The card comes unasked, seconds after the member's last tap: a tap meant for the page under
    // it (the tail of a double click, a press while it grows) is not the card's.
    if (!Animations::enabled()) {
        setScale(1);
        TapGuard::screenRevealed(this);
        return;
    }
    auto *group = new QSequentialAnimationGroup(this);
    const struct {
        int ms;
        qreal to;
    } steps[] = {{400, 1.15}, {300, 0.9}, {200, 1.0}};
    for (const auto &step : steps) {
        auto *animation = new QPropertyAnimation(this, "scale", group);
        animation->setDuration(step.ms);
        animation->setEndValue(step.to);
        group->addAnimation(animation);
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
    TapGuard::screenRevealed(this, group);
}
