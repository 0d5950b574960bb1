#pragma once

#include "platform/ui/TableViewHeaderFooterView.h"

#include <QPointer>
#include <QPropertyAnimation>

class QPushButton;

// The header of the goods page's tab section: "商品详情" and "购买咨询" side by side, the selected
// one in the accent colour over a sliding bar, hairlines above, below and between them.
class DetailTabHeader : public TableViewHeaderFooterView
{
    Q_OBJECT
public:
    static constexpr int detailTag = 11;
    static constexpr int consultTag = 12;
    static constexpr int indicatorTag = 20;
    static constexpr int indicatorMs = 300;

    DetailTabHeader();

    int selectedIndex() const { return m_selectedIndex; }
    // Selects tab 0 (details) or 1 (consultations); the bar slides under it when it moves.
    void setSelectedIndex(int index);

    QPushButton *button(int index) const;
    QWidget *indicator() const { return m_indicator; }

signals:
    // A tab button was tapped, with its tag.
    void tabTapped(int tag);

private:
    QPushButton *m_buttons[2] = {nullptr, nullptr};
    QWidget *m_indicator = nullptr;
    QPropertyAnimation m_slide;
    int m_selectedIndex = 0;
};
