/*
 * Turns WxH text into a size and keeps two process-wide settings, the main screen size and whether
 * animations run, each in a function-local static read from the environment on first use and
 * replaced by its setter.
 */
#include "platform/ui/Screen.h"

#include <QList>

namespace {
// "<width>x<height>" (3 or 4 digits each, an x or X between, spaces allowed around them).
int dimension(const QByteArray &digits)
{
    // Fewer than 3 or more than 4 digits, or any non-digit, gives -1, which the range check below
    // then rejects.
    if (digits.size() < 3 || digits.size() > 4)
        return -1;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

QSize Screen::sizeFromText(const QByteArray &text)
{
    // Lowering first lets an upper-case X split too: "390 X 844" gives "390 " and " 844", trimmed
    // to 390 by 844.
    const QList<QByteArray> parts = text.toLower().split('x');
    if (parts.size() != 2)
        return {};
    const QSize size(dimension(parts.at(0).trimmed()), dimension(parts.at(1).trimmed()));
    if (size.width() < 240 || size.height() < 320 || size.width() > 2000 || size.height() > 3000)
        return {};
    return size;
}

namespace {
QSize &mainSize()
{
    static QSize size = [] {
        const QSize fromEnv = Screen::sizeFromText(qgetenv("ZOV_SCREEN_SIZE"));
        return fromEnv.isValid() ? fromEnv : QSize(375, 667);
    }();
    return size;
}

bool &animationsOn()
{
    // Unset, or any value but "1", leaves animations on.
    static bool on = qgetenv("ZOV_NO_ANIMATIONS") != "1";
    return on;
}
} // namespace

QRect Screen::mainBounds()
{
    return QRect(QPoint(0, 0), mainSize());
}

void Screen::setMainSize(const QSize &size)
{
    if (size.isValid())
        mainSize() = size;
}

bool Animations::enabled()
{
    return animationsOn();
}

void Animations::setEnabled(bool on)
{
    animationsOn() = on;
}
