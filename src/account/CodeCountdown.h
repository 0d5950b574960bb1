#pragma once

#include "core/EndTimeCountdown.h"

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

// The "获取验证码" button of the forms that send an SMS code, and its countdown once a code has
// gone out: the button is disabled and grey and shows the seconds until another code may be asked
// for, then turns back into "重新获取". It counts by the shop's one countdown rule (EndTimeCountdown):
// the seconds shown are the time really left at each tick, a late tick skips nothing and a clock
// set back gives no time back.
class CodeCountdown : public QObject
{
    Q_OBJECT
public:
    static constexpr int seconds = 90;

    // Takes over `button` (made by makeButton) and belongs to `parent`.
    CodeCountdown(QPushButton *button, QObject *parent);

    // The button of the forms, at the right end of its form row `row` (18 points from the
    // screen's right edge, 12 from the row's top): 70 x 26, "获取验证码" in 11-point accent type,
    // an accent border.
    static QPushButton *makeButton(QWidget *row);

    // A code has gone out: the countdown starts at `seconds` from now.
    void start();
    // One step, as the count's timer runs it; tests call it after moving the clock.
    void tick() { m_count.tick(); }
    // Back to idle at once (the form was left mid-count): "重新获取", usable, in the accent colour.
    void reset();

    bool isRunning() const { return m_count.isTicking(); }
    QPushButton *button() const { return m_button; }

    static QString idleTitle();
    static QString againTitle();
    static QString countingTitle(int secondsLeft);

private:
    void finish(const QString &title);

    QPointer<QPushButton> m_button;
    EndTimeCountdown m_count;
};
