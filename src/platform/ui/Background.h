#pragma once

#include <QColor>

class QWidget;

// A view's background colour, as the screens give it: the widget paints it behind its children.
class Background
{
public:
    static void fill(QWidget *widget, const QColor &color);
};
