/*
 * Draws the bottom bar and, when asked, fills it with one checkable button per tab title, each
 * reporting taps by its index. The buttons it makes carry a marker property, so only they are
 * found and deleted, not widgets other code adds to the bar.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"

#include <QPainter>
#include <QToolButton>

namespace {
const char *const kItemProperty = "_zov_tab_item";
} // namespace

TabBar::TabBar(QWidget *parent) : QWidget(parent)
{
    resize(Screen::width(), Screen::tabBarHeight);
}

QList<QToolButton *> TabBar::itemButtons() const
{
    QList<QToolButton *> out;
    for (QToolButton *b : findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->property(kItemProperty).isValid())
            out.append(b);
    return out;
}

void TabBar::rebuildItems(const QStringList &titles, int selected)
{
    qDeleteAll(itemButtons());
    const int n = m_makesItems ? titles.size() : 0;
    for (int i = 0; i < n; ++i) {
        auto *b = new QToolButton(this);
        b->setProperty(kItemProperty, i);
        b->setText(titles[i]);
        b->setCheckable(true);
        b->setChecked(i == selected);
        b->setAutoRaise(true);
        // Buttons split the width evenly, with x multiplied before dividing: for a width of 375
        // and four titles they start at 0, 93, 187 and 281, each 93 wide.
        b->setGeometry(i * width() / n, 0, width() / n, height());
        connect(b, &QToolButton::clicked, this, [this, i] { emit itemTapped(i); });
        b->show();
    }
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), SystemColors::barBackground);
    p.setPen(QColor(220, 220, 220));
    p.drawLine(0, 0, width(), 0);
}
