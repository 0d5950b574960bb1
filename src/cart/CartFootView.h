#pragma once

#include "core/Money.h"
#include "platform/foundation/DelegateRef.h"

#include <QLabel>
#include <QWidget>

class ImageButton;

// What the cart's bottom bar reports to its screen.
class CartFootViewDelegate
{
public:
    virtual ~CartFootViewDelegate() = default;
    // The select-all box was toggled; `selected` is its new state.
    virtual void checkAllGoods(bool selected) = 0;
    // The settle button was tapped.
    virtual void settleAccounts() = 0;
};

// The cart's bottom bar: the select-all box, the total and the settle button.
class CartFootView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 49;

    explicit CartFootView(QWidget *parent = nullptr);

    // "总计: ￥%.1f": the total shows one decimal; a long one shrinks to fit the bar.
    void setPrice(Money price);
    void setDelegate(CartFootViewDelegate *delegate) { m_delegate = DelegateRef<CartFootViewDelegate>(delegate); }

    ImageButton *checkallBtn() const { return m_checkallBtn; }
    ImageButton *settleButton() const { return m_settleButton; }
    QLabel *priceLabel() const { return m_priceLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showPrice();

    Money m_price;
    DelegateRef<CartFootViewDelegate> m_delegate;
    ImageButton *m_checkallBtn = nullptr;
    ImageButton *m_settleButton = nullptr;
    QLabel *m_priceLabel = nullptr;
};
