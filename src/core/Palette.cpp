/*
 * Makes the shared fonts and style-sheet texts from the application's font and the Palette
 * colours.
 */
#include "core/Palette.h"

#include <QApplication>

namespace Palette {

QFont systemFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(qMax(1, pixelSize));
    return font;
}

QFont boldSystemFont(int pixelSize)
{
    QFont font = systemFont(pixelSize);
    font.setBold(true);
    return font;
}

QString styleSheetColor(const QColor &color)
{
    // Only red, green and blue are written, so a colour's alpha is lost: accent gives "rgb(255,
    // 51, 102)".
    return QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

QString accentButtonStyleSheet(int cornerRadius)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px;"
                          " font-size: 16px; }")
        .arg(styleSheetColor(accent))
        .arg(cornerRadius);
}

} // namespace Palette
