#pragma once

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

// Factory of the labels nearly every cell and screen builds.
class MyControl
{
public:
    // A label with the frame, the system font at the given size in points (pixels here), the text colour and word
    // wrap on (any number of lines). The text is shown as plain text, never as markup, since it
    // is often the server's. Alignment and the rest are left to the caller. A size that is not
    // a positive finite number keeps the system font's size.
    static QLabel *createLabelWithFrame(const QRect &frame, qreal fontSize, const QString &title,
                                        const QColor &color, QWidget *parent = nullptr);
};
