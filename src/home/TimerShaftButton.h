#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>

class ImageView;
class QLabel;

// One slot of the flash sales' time axis: the session's time over its name, and the pointer that
// hangs below the slot while it is the one on show. The widget reaches pointerHeight below the
// slot so the pointer can be drawn there; the axis lets only the slot (and a shown pointer) take
// paint and taps.
class TimerShaftButton : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal pointerWidth = 11.5;
    static constexpr qreal pointerHeight = 7.5;
    static inline const QColor idleColor{73, 73, 73};
    static inline const QColor selectedColor{255, 51, 102};

    // `frame` is the slot itself, in points.
    explicit TimerShaftButton(const QRectF &frame, QWidget *parent = nullptr);

    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    ImageView *imageView() const { return m_imageView; }
    // The slot's own area, without the pointer below it.
    QRect slotRect() const { return QRect(0, 0, width(), m_slotHeight); }

    // The slot index plus 10, as the axis numbers its slots.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setClickIndex(std::function<void(int)> block) { m_clickIndex = std::move(block); }
    // The tap handler: hands the slot index (tag − 10) to clickIndex when it is set.
    void clickButton();
    void updateButtonStatus(bool selected);
    bool isSelected() const { return m_selected; }
    // The slot's own background; invalid until its status is first set (the axis shows through).
    QColor backgroundColor() const { return m_background; }

    // Writes a session's time and name into the slot, or "暂无活动" over the whole slot.
    void showSession(const QString &time, const QString &name);
    void showNoSession();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_timeLabel;
    QLabel *m_titleLabel;
    ImageView *m_imageView;
    int m_slotHeight;
    int m_tag = 0;
    bool m_selected = false;
    bool m_pressed = false;
    QColor m_background;
    std::function<void(int)> m_clickIndex;
};
