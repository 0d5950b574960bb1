#pragma once

#include <QString>

class QFont;
class QLabel;

// A text broken into the lines a frame holds, the last one cut with "…" when the text goes on
// past it: the address texts of the cart's screens, which must never be clipped mid-line.
class CutLines
{
public:
    // The text wrapped in `width` (at word boundaries, or anywhere in a word too long for a line)
    // over at most `lines` lines, joined with "\n".
    static QString text(const QString &text, const QFont &font, int width, int lines);
    // How many lines of `font` fit one above the other in `height` (at least one).
    static int fitting(const QFont &font, int height);
    // Shows text on a label of a fixed frame: its font shrunk from `pixelSize` down to `smallest`
    // until the wrapped text fits, then, when it still does not, as many lines as fit with the
    // last ending in "…". The label draws the lines as given.
    static void show(QLabel *label, const QString &text, int pixelSize, int smallest);
};
