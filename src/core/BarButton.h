#pragma once

#include <QSize>
#include <QString>

class QPushButton;

// A navigation-bar button that shows one of the named pictures, `leftInset` points from its left
// edge (centred when negative).
namespace BarButton {
QPushButton *make(const QString &imageName, QSize size, int leftInset = -1);
}
