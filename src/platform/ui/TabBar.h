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
    // A bar whose owner draws buttons of its own makes none from the titles: buttons made only to
    // be removed again would cost the start for nothing.
    void setMakesItems(bool makes) { m_makesItems = makes; }

signals:
    void itemTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_makesItems = true;
};
