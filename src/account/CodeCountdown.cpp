#include "account/CodeCountdown.h"

#include "core/Palette.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

#include <cmath>

namespace {
constexpr QColor kCountingColor{169, 169, 169};

void paint(QPushButton *button, const QColor &color)
{
    const QString c = Palette::styleSheetColor(color);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 5px;"
                                         " background: transparent; padding: 0; }")
                              .arg(c));
}
} // namespace

CodeCountdown::CodeCountdown(QPushButton *button, QObject *parent) : QObject(parent), m_button(button)
{
    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CodeCountdown::tick);
}

QPushButton *CodeCountdown::makeButton(QWidget *row)
{
    auto *button = new QPushButton(idleTitle(), row);
    button->setGeometry(Screen::width() - 18 - 70, 12, 70, 26);
    button->setFont(Palette::systemFont(11));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    paint(button, Palette::accent);
    button->show();
    return button;
}

QString CodeCountdown::idleTitle()
{
    return QStringLiteral("获取验证码");
}

QString CodeCountdown::againTitle()
{
    return QStringLiteral("重新获取");
}

QString CodeCountdown::countingTitle(int secondsLeft)
{
    return QStringLiteral("%1秒后获取").arg(secondsLeft);
}

void CodeCountdown::start()
{
    m_end = Clock::now() + seconds;
    if (m_button) {
        m_button->setEnabled(false);
        paint(m_button, kCountingColor);
    }
    m_timer.start();
    tick();
}

void CodeCountdown::tick()
{
    // Rounded to the nearest second: a tick a few milliseconds early or late shows the same number.
    const long left = std::lround(m_end - Clock::now());
    if (left < 1) {
        finish(againTitle());
        return;
    }
    if (m_button)
        m_button->setText(countingTitle(int(std::min<long>(left, seconds))));
}

void CodeCountdown::reset()
{
    if (isRunning())
        finish(againTitle());
}

void CodeCountdown::finish(const QString &title)
{
    m_timer.stop();
    if (!m_button)
        return;
    m_button->setText(title);
    paint(m_button, Palette::accent);
    m_button->setEnabled(true);
}
