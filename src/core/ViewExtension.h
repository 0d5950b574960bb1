#pragma once

#include <QWidget>

class ViewController;

// Lets a cell or a view reach the screen it is shown in, to push a screen or show a message.
class ViewExtension
{
public:
    // The innermost screen whose view is the widget or holds it; null for null or for a widget
    // in no screen.
    static ViewController *viewController(const QWidget *widget);
};
