/*
 * Shows the sandbox payment sheet as a child covering the host window: a shade and a centred white
 * box with a title, a note and three buttons, one per outcome. ask builds a sheet only when the
 * environment setting is "1" and keeps a guarded pointer to it in a process-wide list. choose
 * hands the answer over once and closes the sheet, and dismiss closes a context's sheets without
 * answering. An event filter on the host keeps the sheet at the host's size.
 */
#include "platform/services/SimulatedPayment.h"

#include "platform/services/ServiceLog.h"
#include "platform/ui/ShadeView.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QList<QPointer<SimulatedPayment>> &sheets()
{
    // Guarded pointers: a sheet deleted after closing reads as null here, so openSheets skips it.
    static QList<QPointer<SimulatedPayment>> open;
    return open;
}

// The active window first, else the first visible top-level widget without a parent; a null host
// leaves the sheet a window of its own.
QWidget *hostWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->isVisible() && !window->parentWidget())
            return window;
    return nullptr;
}
} // namespace

bool SimulatedPayment::isEnabled()
{
    // Only exactly "1" turns the sheet on; any other value, or an unset variable, read as empty,
    // leaves it off.
    return qEnvironmentVariable(settingName) == QLatin1String("1");
}

SimulatedPayment *SimulatedPayment::ask(const QString &serviceName, QObject *context, Answer answer)
{
    if (!isEnabled())
        return nullptr;
    qCInfo(lcServices, "simulated payment sheet shown (sandbox setting %s)", settingName);
    auto *sheet = new SimulatedPayment(serviceName, hostWindow(), context, std::move(answer));
    sheets().append(sheet);
    sheet->show();
    sheet->raise();
    return sheet;
}

QList<SimulatedPayment *> SimulatedPayment::openSheets()
{
    QList<SimulatedPayment *> open;
    // An answered or dismissed sheet has an empty m_answer even before its deferred deletion, so
    // it no longer counts as open.
    for (const QPointer<SimulatedPayment> &sheet : sheets())
        if (sheet && sheet->m_answer)
            open.append(sheet);
    return open;
}

// m_bound records whether a context was given at all, so that a context destroyed later can be
// told apart from none given.
SimulatedPayment::SimulatedPayment(const QString &serviceName, QWidget *host, QObject *context, Answer answer)
    : QWidget(host), m_context(context), m_bound(context != nullptr), m_answer(std::move(answer))
{
    setObjectName(QStringLiteral("simulatedPayment"));
    // Closing deletes the sheet, which is why the list of sheets holds QPointers.
    setAttribute(Qt::WA_DeleteOnClose);
    // Nothing beneath the sheet takes a tap while it is up; its shade tells the tap guard when
    // it shows and goes, so the tail of the double click that opened it presses none of its
    // buttons, and the tail of one on its buttons reaches nothing beneath.
    setAttribute(Qt::WA_NoMousePropagation);
    m_shade = new ShadeView(Qt::black, 100 / 255.0, this);
    if (host) {
        setGeometry(host->rect());
        // Filtering the host's events lets the sheet follow its resizes; without a host the sheet
        // is a 320 by 240 window.
        host->installEventFilter(this);
    } else {
        resize(320, 240);
    }

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("simulatedPaymentBox"));
    m_box->setAutoFillBackground(true);
    QPalette palette = m_box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_box->setPalette(palette);
    auto *layout = new QVBoxLayout(m_box);
    auto *title = new QLabel(QStringLiteral("模拟支付 · %1").arg(serviceName), m_box);
    title->setAlignment(Qt::AlignCenter);
    auto *note = new QLabel(QStringLiteral("沙盒环境，不会真实扣款"), m_box);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(note);
    const struct {
        const char *name;
        QString text;
        Outcome outcome;
    } buttons[] = {{"simulatedPaySuccess", QStringLiteral("模拟支付成功"), Outcome::Paid},
                   {"simulatedPayFailure", QStringLiteral("模拟支付失败"), Outcome::Failed},
                   {"simulatedPayCancel", QStringLiteral("取消"), Outcome::Cancelled}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(b.text, m_box);
        button->setObjectName(QString::fromLatin1(b.name));
        const Outcome outcome = b.outcome;
        // Each button's outcome is copied into its lambda; with the sheet as receiver, the
        // connection goes when the sheet is deleted.
        connect(button, &QPushButton::clicked, this, [this, outcome] { choose(outcome); });
        layout->addWidget(button);
    }
    layoutBox();
}

bool SimulatedPayment::choose(Outcome outcome)
{
    if (!m_answer)
        return false;
    // Clearing m_answer before closing makes a second press, or a later dismiss, find nothing left
    // to answer.
    const Answer answer = std::exchange(m_answer, {});
    close();
    // Answers when no context was given or the given one is still alive; either way the sheet
    // closes and the call returns true.
    if (!(m_bound && m_context.isNull()))
        answer(outcome);
    return true;
}

int SimulatedPayment::dismiss(const QObject *context)
{
    int closed = 0;
    for (SimulatedPayment *sheet : openSheets()) {
        // A null context matches no sheet, so dismiss(nullptr) returns 0 even when sheets were
        // asked without a context.
        if (!context || sheet->m_context != context)
            continue;
        // The answer is dropped before the close, so the closed sheet never answers.
        sheet->m_answer = {};
        sheet->close();
        ++closed;
    }
    return closed;
}

void SimulatedPayment::closeEvent(QCloseEvent *event)
{
    // The shade first: its going hands the keyboard focus back before the pressed button, which
    // the press focused, hides and passes it on to a field beneath.
    m_shade->hide();
    QWidget::closeEvent(event);
}

void SimulatedPayment::layoutBox()
{
    m_shade->setGeometry(rect());
    // The box is the sheet's width less 40, kept between 160 and 260: a width of 300 gives 260,
    // 220 gives 180, 150 gives 160.
    const int width = qMin(260, qMax(160, this->width() - 40));
    m_box->resize(width, m_box->sizeHint().height());
    // Centres the box both ways within the sheet, at the height its layout asks for.
    m_box->move((this->width() - width) / 2, (height() - m_box->height()) / 2);
}

bool SimulatedPayment::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the host are acted on; every event is still passed on to the base filter.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutBox();
    }
    return QWidget::eventFilter(watched, event);
}
