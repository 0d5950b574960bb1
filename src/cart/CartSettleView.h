#pragma once

#include "cart/CartGoodsModel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ShadeView;

// Asks which group to settle when lines of several settlement groups are selected (bonded and
// duty-paid goods are never ordered together): a box over a dimmed window with one row per group.
class CartSettleView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boxWidth = 268;
    static constexpr int rowHeight = 49;
    static constexpr int firstRowTag = 100;
    using GoSettleSection = std::function<void(int section)>;

    explicit CartSettleView(QWidget *parent = nullptr);

    // Rows for the groups at `sections` of `groups`, in that order; building stops at the first
    // index that is no group of the list.
    void setSectionsArray(const QList<int> &sections, const QList<CartGoodsModel> &groups);
    void setGoSettleSection(GoSettleSection block) { m_goSettleSection = std::move(block); }

    // A row was tapped (by its tag), or the chooser is closed without a choice.
    void goSettle(int tag);
    void closeView();

    QWidget *superView() const { return m_superView; }
    QWidget *titleView() const { return m_titleView; }
    QList<int> sections() const { return m_sections; }
    // The rows shown, in order.
    QList<QWidget *> rows() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *titleViewOnce();

    GoSettleSection m_goSettleSection;
    ShadeView *m_mask = nullptr;
    QWidget *m_superView = nullptr;
    QPointer<QWidget> m_titleView;
    QList<int> m_sections;
};
