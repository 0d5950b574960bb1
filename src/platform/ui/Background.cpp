/*
 * Sets the palette's Window colour and turns on auto-fill so Qt paints it; a null widget is
 * ignored.
 */
#include "platform/ui/Background.h"

#include <QPalette>
#include <QWidget>

void Background::fill(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
