#pragma once

#include <QString>

class QWidget;

// A quiet centred note on a screen whose content is not built yet, so a person running the
// application sees where a route led instead of a blank page.
class StandInLabel
{
public:
    static void install(QWidget *view, const QString &text);
};
