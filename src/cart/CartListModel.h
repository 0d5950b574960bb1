#pragma once

#include "cart/CartGoodsInfoModel.h"
#include "core/Money.h"
#include "core/Quantity.h"
#include "goods/AttributeModel.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One cart line, keyed by its SKU id; also the goods line of an order confirmation and of a
// parcel. Text fields are the server's text (null or missing: empty; a number: its decimal text).
class CartListModel
{
public:
    static CartListModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // the SKU id: identity of the line
    void setID(const QString &ID) { m_ID = ID; }
    QString product_id() const { return m_product_id; }
    QString price() const { return m_price; } // unit price, decimal text
    void setPrice(const QString &price);
    // The server's mark, sent back as it came with a quantity change.
    QString isdiscount() const { return m_isdiscount; }
    void setIsdiscount(const QString &isdiscount) { m_isdiscount = isdiscount; }
    bool isDiscounted() const;
    QString taxprice() const { return m_taxprice; }
    QString num() const { return m_num; } // quantity, decimal text
    void setNum(const QString &num);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    const CartGoodsInfoModel &productInfo() const { return m_productInfo; }
    const AttributeModel &attr1Info() const { return m_attr1Info; }
    const AttributeModel &attr2Info() const { return m_attr2Info; }

    // The unit price, read by the shop's one rule for amounts; none when price() is unreadable.
    std::optional<Money> unitPrice() const { return Money::fromString(m_price); }
    // The quantity, a small positive whole number; none when num() is anything else.
    std::optional<int> quantity() const { return Quantity::fromString(m_num); }
    // unitPrice() × quantity(), exact; none when either is unreadable. Read when the price or the
    // count is set, not at every sum: a cart of thousands of lines is summed at every tap.
    std::optional<Money> amount() const { return m_amount; }
    // Whether the line's price and count can be read, so that it can count in a total. A line
    // that cannot is shown for what it is but is never selected, summed or settled.
    bool isReadable() const { return amount().has_value(); }
    // The chosen variant as rows show it: the first attribute value, then the second, joined by
    // "," only when both are there.
    QString attributesText() const;

    // An amount as the goods rows show it: "￥" with `decimals` digits, or unreadablePriceText.
    static QString priceText(const std::optional<Money> &price, int decimals);
    static const QString unreadablePriceText; // "￥--"
    // A count as the rows show it: its digits, or unreadableCountText.
    static QString countText(const std::optional<int> &count);
    static const QString unreadableCountText; // "--"

private:
    void readAmount();

    QString m_ID;
    QString m_product_id;
    QString m_price;
    QString m_isdiscount;
    QString m_taxprice;
    QString m_num;
    bool m_isSelected = false;
    std::optional<Money> m_amount; // of m_price and m_num
    CartGoodsInfoModel m_productInfo;
    AttributeModel m_attr1Info;
    AttributeModel m_attr2Info;
};
