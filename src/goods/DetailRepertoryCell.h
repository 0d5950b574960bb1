#pragma once

#include "goods/RepertoryModel.h"
#include "platform/ui/TableViewCell.h"

#include <QList>

class QLabel;

// The goods page's warehouses row: "发货仓库:" and one outlined tag per warehouse the goods ship
// from, in lines 30 points apart. The page places the tags once per goods load
// (frameRepertoryList) and hands the placed list back with every refill.
class DetailRepertoryCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("DetailRepertoryCell"); }
    static constexpr qreal emptyCellHeight = 50;

    // Gives every warehouse its tag frame in the tag area (S - 110 wide): the name's width at
    // 14 points plus 8, at most the area's width, 20 high, 5 apart, lines 30 apart from y 15.
    // Answers the row height: the last tag's y plus 35, or 50 without warehouses.
    static qreal frameRepertoryList(QList<RepertoryModel> &list);
    // The width of the tag area, which is also the widest tag.
    static qreal tagAreaWidth();

    explicit DetailRepertoryCell(QWidget *parent = nullptr);

    // Replaces the tags with one per warehouse, at its frame.
    void setRepertoryList(const QList<RepertoryModel> &list);

    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *repertoryBgView() const { return m_repertoryBgView; }
    // The tags shown, in list order.
    QList<QLabel *> tags() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QWidget *m_repertoryBgView = nullptr;
};
