#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

class QLabel;
class QTimer;
class QVariantAnimation;

// The notices strip of the variant sheet: two notices take turns, the next one scrolling up into
// the strip on every tick of the row's own timer (three seconds). The timer belongs to the row and
// goes with it; the sheet pauses it while hidden and resumes it when shown.
class DetailTipsCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("DetailTipsCell"); }
    static constexpr qreal cellHeight = 30;
    static constexpr int defaultInterval = 3000; // milliseconds between swaps
    static constexpr int swapDuration = 300;
    static QString firstNotice() { return QStringLiteral("售价由商品价、消费税、增值税、国内费用组成"); }
    static QString secondNotice() { return QStringLiteral("悦选坊全站满88元包邮"); }

    // The timer starts with the row.
    explicit DetailTipsCell(Style style = Style::Default, const QString &reuseIdentifier = identifier(),
                            QWidget *parent = nullptr);

    QTimer *timer() const { return m_timer; }
    QLabel *tips1() const { return m_tips1; }
    QLabel *tips2() const { return m_tips2; }
    int count() const { return m_count; } // swaps so far
    // The notice in the strip once the current swap has ended.
    QString visibleNotice() const;

    // Restarts the timer with the new interval, unless it is paused.
    void setInterval(int milliseconds);
    // Stops the swaps until resume().
    void pause();
    // After a pause: one swap at once when the notices have turned before, then one per
    // interval. Does nothing while running.
    void resume();
    bool isPaused() const { return m_paused; }

    // One tick: the other notice scrolls up into the strip.
    void swapNotices();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeForCount(bool parkLeaving);

    QLabel *m_tips1 = nullptr;
    QLabel *m_tips2 = nullptr;
    QTimer *m_timer = nullptr;
    QPointer<QVariantAnimation> m_swap;
    int m_count = 0;
    bool m_paused = false;
};
