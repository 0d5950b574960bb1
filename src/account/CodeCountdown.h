#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QPushButton;
class QWidget;

// The "获取验证码" button of the forms that send an SMS code, and its countdown once a code has
// gone out: the button is disabled and grey and shows the seconds until another code may be asked
// for, then turns back into "重新获取". The seconds shown are the end time minus the clock's now at
// each tick, so a tick that comes late or not at all (a busy or sleeping machine) still shows
// the true time left.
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
    // One step, as the one-second timer calls it.
    void tick();
    // Back to idle at once (the form was left mid-count): "重新获取", usable, in the accent colour.
    void reset();

    bool isRunning() const { return m_timer.isActive(); }
    // The one-second timer; tests fire its steps without waiting.
    QTimer *timer() { return &m_timer; }
    QPushButton *button() const { return m_button; }

    static QString idleTitle();
    static QString againTitle();
    static QString countingTitle(int secondsLeft);

private:
    void finish(const QString &title);

    QPointer<QPushButton> m_button;
    QTimer m_timer;
    double m_end = 0;
};
