#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ShadeView;

// The sandbox's stand-in for a payment service's own screen: a small sheet over the window on
// which the person running the sandbox decides how the payment ends. It exists only when the
// run-time setting ZOV_SIMULATED_PAYMENT=1 is given (scripts/run gives it); without it, as in a
// release build, the desktop payment clients report the services as not available.
class SimulatedPayment : public QWidget
{
    Q_OBJECT
public:
    enum class Outcome { Paid, Failed, Cancelled };
    using Answer = std::function<void(Outcome)>;

    static constexpr const char *settingName = "ZOV_SIMULATED_PAYMENT";

    // Whether the setting is given, read at each call.
    static bool isEnabled();

    // Shows the sheet for `serviceName` ("支付宝") over the active window; the answer comes once,
    // when a button is pressed, and never after `context` (when given) is gone. Null when the
    // setting is not given.
    static SimulatedPayment *ask(const QString &serviceName, QObject *context, Answer answer);

    // The open sheets, oldest first (tests, and so that one run shows one sheet at a time).
    static QList<SimulatedPayment *> openSheets();
    // Presses a button as the person would; false once the sheet has answered.
    bool choose(Outcome outcome);
    // Closes the open sheets asked for `context` without an answer (the order was paid another
    // way); how many were closed.
    static int dismiss(const QObject *context);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SimulatedPayment(const QString &serviceName, QWidget *host, QObject *context, Answer answer);
    void layoutBox();

    ShadeView *m_shade = nullptr;
    QWidget *m_box = nullptr;
    QPointer<QObject> m_context;
    bool m_bound = false;
    Answer m_answer;
};
