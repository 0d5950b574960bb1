#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QLabel;

// Texts that must stay whole in a fixed frame (prices, value names, notices) shrink their font
// until they fit, as the phone's labels and buttons that adjust their font size do.
class FittedText
{
public:
    static constexpr int minimumPixelSize = 6;

    // The largest pixel size from `pixelSize` down to `minimum` (the readable minimum unless
    // given) at which `text`, in `font`, fits `box`: on one line, or wrapped over as many lines
    // as the box holds; `minimum` when none does.
    static int pixelSize(QFont font, int pixelSize, const QString &text, const QSize &box, bool wrap,
                         int minimum = minimumPixelSize);
    // Gives the label that size for its own text and contents rectangle.
    static void shrink(QLabel *label, int pixelSize);
    // Shows text on the label's one line, cut with "…" where it is wider than the label by the
    // measure pixelSize fits with.
    static void elide(QLabel *label, const QString &text);
    // Shows a count whole on its badge in the system font of `pixelSize`, shrunk as far as it
    // takes (down to one pixel) to fit the badge's size; a text too long even then ends in "…"
    // inside it. An empty text hides the badge.
    static void showCount(QLabel *badge, int pixelSize, const QString &text);
};
