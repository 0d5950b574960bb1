#pragma once

#include <QSize>
#include <QString>

class QPushButton;
class QWidget;

// The buttons screens put into the navigation bar: a picture, the screen's back arrow, a title.
namespace BarButtonItem {
// A flat button showing the named picture at its own size; leftInset >= 0 puts it at the left.
QPushButton *image(const QString &imageName, const QSize &size, QWidget *parent = nullptr, int leftInset = -1);
// The back arrow of a pushed screen ("back"), 30 × 44 with the picture left of centre.
QPushButton *back(QWidget *parent = nullptr);
// A plain title in white, as the bar's own items are drawn ("删除").
QPushButton *title(const QString &text, QWidget *parent = nullptr);
} // namespace BarButtonItem
