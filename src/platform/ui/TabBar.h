#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QToolButton;

// The 49-point bar at the bottom. It shows one button per tab until a screen replaces its
// contents with a bar of its own (any child widget may be removed or added).
class TabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TabBar(QWidget *parent = nullptr);

    // The buttons the bar made itself, one per tab; empty once they are removed.
    QList<QToolButton *> itemButtons() const;
    void rebuildItems(const QStringList &titles, int selected);

signals:
    void itemTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
};
