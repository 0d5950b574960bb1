#pragma once

#include "home/CarzyRushModel.h"
#include "home/TimerShaftButton.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

// The flash sales' time axis: five slots across the screen, each a session's time and name or
// "暂无活动". A tap on a slot is handed to clickIndex and then highlights that slot.
class TimerShaftView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int slotCount = 5;
    static constexpr qreal axisHeight = 49;

    explicit TimerShaftView(QWidget *parent = nullptr);

    const QList<TimerShaftButton *> &buttonArray() const { return m_buttonArray; }
    TimerShaftButton *selectedButton() const { return m_selectedButton; }

    // Without it a tap does nothing.
    void setClickIndex(std::function<void(int)> block) { m_clickIndex = std::move(block); }

    // Slot i shows session i; slots past the sessions read "暂无活动".
    void setData(const QList<CarzyRushModelPtr> &sessions);
    // Highlights slot `index`; an index outside the slots changes nothing.
    void selectedIndex(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The axis takes paint and taps on its bar and under the shown pointer only, so the pages
    // below it stay reachable around the pointer.
    void updateMask();

    QList<TimerShaftButton *> m_buttonArray;
    QPointer<TimerShaftButton> m_selectedButton;
    std::function<void(int)> m_clickIndex;
};
