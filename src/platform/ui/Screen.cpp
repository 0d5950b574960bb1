#include "platform/ui/Screen.h"

#include <QRegularExpression>
#include <QString>

namespace {
QSize parseSize(const QByteArray &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{3,4})\\s*[xX]\\s*(\\d{3,4})\\s*$"));
    const auto m = re.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return {};
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < 240 || size.height() < 320 || size.width() > 2000 || size.height() > 3000)
        return {};
    return size;
}

QSize &mainSize()
{
    static QSize size = [] {
        const QSize fromEnv = parseSize(qgetenv("ZOV_SCREEN_SIZE"));
        return fromEnv.isValid() ? fromEnv : QSize(375, 667);
    }();
    return size;
}

bool &animationsOn()
{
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
