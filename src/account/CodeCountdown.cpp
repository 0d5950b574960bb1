/*
 * Gives the SMS code button its look and its countdown. makeButton builds the button in the accent
 * colour. The constructor ties the EndTimeCountdown's ticked signal to the button's text and its
 * ended signal to finish. start greys and disables the button and starts the count. finish,
 * reached from ended or from reset, restores the accent colour, enables the button and sets the
 * "重新获取" title. Every touch of the button goes through the QPointer, so a deleted button is
 * skipped.
 */
#include "account/CodeCountdown.h"

#include "core/Palette.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

namespace {
constexpr QColor kCountingColor{169, 169, 169};

void paint(QPushButton *button, const QColor &color)
{
    const QString c = Palette::styleSheetColor(color);
    // Text and border share the one colour, so a single call recolours both; the whole sheet is
    // replaced each time.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 5px;"
                                         " background: transparent; padding: 0; }")
                              .arg(c));
}
} // namespace

CodeCountdown::CodeCountdown(QPushButton *button, QObject *parent) : QObject(parent), m_button(button)
{
    connect(&m_count, &EndTimeCountdown::ticked, this, [this](qint64 left) {
        if (m_button)
            m_button->setText(countingTitle(int(qMin<qint64>(left, seconds))));
    });
    connect(&m_count, &EndTimeCountdown::ended, this, [this] { finish(againTitle()); });
}

QPushButton *CodeCountdown::makeButton(QWidget *row)
{
    auto *button = new QPushButton(idleTitle(), row);
    // The button's right edge stays 18 points from the screen's edge; on a 375-point screen it
    // spans x 287 to 357.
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
    if (m_button) {
        m_button->setEnabled(false);
        paint(m_button, kCountingColor);
    }
    m_count.startSeconds(seconds);
}

void CodeCountdown::reset()
{
    // When no count is running, reset does nothing, so a button still titled "获取验证码" keeps that
    // title.
    if (isRunning())
        finish(againTitle());
}

void CodeCountdown::finish(const QString &title)
{
    // The count is stopped before the title is set, so no later tick can overwrite the title.
    m_count.stop();
    if (!m_button)
        return;
    m_button->setText(title);
    paint(m_button, Palette::accent);
    m_button->setEnabled(true);
}
