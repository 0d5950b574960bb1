#pragma once

#include "cart/CartListModel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>

class CartTableViewCell;
class ImageButton;
class ImageView;
class PickerSheet;

// What a cart row reports to its screen; the row changes nothing of the cart itself.
class CartTableViewCellDelegate
{
public:
    virtual ~CartTableViewCellDelegate() = default;
    // The member toggled the row's selection box; `isSelected` is the new state.
    virtual void selectCartGoods(CartTableViewCell *cell, bool isSelected) = 0;
    // The member asked for a new quantity of the row's line; "0" asks to remove it.
    virtual void updateCartGoodsNum(const QString &num, CartTableViewCell *cell) = 0;
};

// The row of one cart line: selection box, picture (opens the goods page) with the discount band,
// name, variant, price, and the quantity controls: minus, the count (a wheel of 1 to 50), plus
// (one more, past the wheel's 50 too), and the delete button. The row shows the count of its model; the screen gives it
// the count last asked for while a change is on its way.
class CartTableViewCell : public TableViewCell, public AlertViewDelegate
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "CartTableViewCell";
    static constexpr qreal rowHeight = 80;
    static constexpr int removalAlertTag = 110;
    static constexpr int wheelRows = 50;

    explicit CartTableViewCell(QWidget *parent = nullptr);
    ~CartTableViewCell() override;

    const CartListModel &model() const { return m_model; }
    void setModel(const CartListModel &model);
    CartTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(CartTableViewCellDelegate *delegate);

    // Actions.
    void selectBuyGoods();
    void goodsDetail();
    void goodsCount();
    void addGoods();
    void minusGoods();
    void delGoods();
    void cancelCount();

    void alertViewClickedButtonAtIndex(AlertView *alertView, int buttonIndex) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    QAbstractButton *selectBoxBtn() const { return m_selectBoxBtn; }
    ImageView *selectBoxImageView() const { return m_selectBoxImageView; }
    ImageView *imgView() const { return m_imgView; }
    ImageView *isDiscountImageView() const { return m_isDiscountImageView; }
    QLabel *describeLabel() const { return m_describeLabel; }
    QLabel *variantLabel() const { return m_variantLabel; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    ImageButton *addButton() const { return m_addButton; }
    ImageButton *minusButton() const { return m_minusButton; }
    QAbstractButton *deletButton() const { return m_deletButton; }
    PickerSheet *countPicker() const { return m_picker; }

private:
    void showRemovalAlert();
    void askFor(const QString &num);

    CartListModel m_model;
    DelegateRef<CartTableViewCellDelegate> m_delegate;
    QWidget *m_bgView = nullptr;
    QAbstractButton *m_selectBoxBtn = nullptr;
    ImageView *m_selectBoxImageView = nullptr;
    ImageView *m_imgView = nullptr;
    ImageView *m_isDiscountImageView = nullptr;
    QLabel *m_describeLabel = nullptr;
    QAbstractButton *m_deletButton = nullptr;
    QLabel *m_variantLabel = nullptr;
    QLabel *m_moneyLabel = nullptr;
    ImageButton *m_addButton = nullptr;
    ImageButton *m_minusButton = nullptr;
    QLabel *m_countLabel = nullptr;
    ImageView *m_dottedLine = nullptr;
    PickerSheet *m_picker = nullptr;
};
