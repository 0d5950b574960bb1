#pragma once

#include "cart/CartGoodsInfoModel.h"
#include "core/Money.h"
#include "goods/AttributeModel.h"

#include <QJsonObject>
#include <QString>

// One cart line, keyed by its SKU id; also the goods line of an order confirmation and of a
// parcel. Text fields are the server's text (null or missing: empty; a number: its decimal text).
class CartListModel
{
public:
    static CartListModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // the SKU id: identity of the line
    void setID(const QString &ID) { m_ID = ID; }
    QString product_id() const { return m_product_id; }
    void setProduct_id(const QString &id) { m_product_id = id; }
    QString price() const { return m_price; } // unit price, decimal text
    void setPrice(const QString &price) { m_price = price; }
    // The server's mark, sent back as it came with a quantity change.
    QString isdiscount() const { return m_isdiscount; }
    void setIsdiscount(const QString &isdiscount) { m_isdiscount = isdiscount; }
    bool isDiscounted() const;
    QString taxprice() const { return m_taxprice; }
    void setTaxprice(const QString &taxprice) { m_taxprice = taxprice; }
    QString num() const { return m_num; } // quantity, decimal text
    void setNum(const QString &num) { m_num = num; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    const CartGoodsInfoModel &productInfo() const { return m_productInfo; }
    void setProductInfo(const CartGoodsInfoModel &info) { m_productInfo = info; }
    const AttributeModel &attr1Info() const { return m_attr1Info; }
    void setAttr1Info(const AttributeModel &attr) { m_attr1Info = attr; }
    const AttributeModel &attr2Info() const { return m_attr2Info; }
    void setAttr2Info(const AttributeModel &attr) { m_attr2Info = attr; }

    // The unit price read from the leading amount of price() (zero without one).
    Money unitPrice() const { return Money::fromLeadingText(m_price); }
    // The quantity read from the leading digits of num() (0 without any; at most maxQuantity).
    int quantity() const { return leadingCount(m_num); }
    // The chosen variant as rows show it: the first attribute value, then the second, joined by
    // "," only when both are there.
    QString attributesText() const;
    // unitPrice() × quantity(), exact.
    Money amount() const { return unitPrice() * quantity(); }

    // A count this large is no cart; it keeps sums far from overflow.
    static constexpr int maxQuantity = 1000000;
    // The leading whole number of a text ("3", "3件" -> 3; "x" -> 0), capped at maxQuantity.
    static int leadingCount(const QString &text);

private:
    QString m_ID;
    QString m_product_id;
    QString m_price;
    QString m_isdiscount;
    QString m_taxprice;
    QString m_num;
    bool m_isSelected = false;
    CartGoodsInfoModel m_productInfo;
    AttributeModel m_attr1Info;
    AttributeModel m_attr2Info;
};
