#pragma once

#include <QColor>

// The phone's own colours, which the platform's views share. The shop's colours are in core's
// Palette; the platform does not build on core.
namespace SystemColors {

inline constexpr QColor tint{0, 122, 255};             // buttons and checkmarks of the system views
inline constexpr QColor separator{200, 199, 204};      // lines between table rows
inline constexpr QColor barBackground{248, 248, 248};  // navigation and tab bars

} // namespace SystemColors
