#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The colours and fonts that several screens share, named for the part they play. A colour or size
// that one screen alone uses stays in that screen. Sizes are the phone's points, pixels here.
namespace Palette {

// The shop's pink: prices, selected values, notices, the main buttons and the navigation bar.
inline constexpr QColor accent{255, 51, 102};
// Secondary text: market prices, descriptions, the refresh texts, unselected sort titles.
inline constexpr QColor secondaryText{89, 89, 89};
// Hints and captions: placeholders, consultation times, unselected variant values.
inline constexpr QColor hintText{137, 137, 137};
// Hairlines between rows, bars and sections.
inline constexpr QColor separator{220, 220, 220};
// The light grey behind lists, pages and bars.
inline constexpr QColor background{245, 245, 245};

// The standard text sizes.
inline constexpr int smallFontSize = 12; // notes, times, descriptions
inline constexpr int bodyFontSize = 14;  // most texts, messages and buttons
inline constexpr int titleFontSize = 17; // the captions of a row ("数量:", "发货仓库:")

// The application's font at pixelSize (a size below 1 counts as 1).
QFont systemFont(int pixelSize);
QFont boldSystemFont(int pixelSize);

// The colour as a style sheet writes it: "rgb(255, 51, 102)".
QString styleSheetColor(const QColor &color);
// The style sheet of a main button: white 16-point text on the accent colour, corners rounded by
// cornerRadius points ("逛一逛", "全部商品").
QString accentButtonStyleSheet(int cornerRadius);

} // namespace Palette
