#pragma once

#include "core/Money.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One SKU of a goods item (an element of "skulist", or the goods' "defaultsku"). Texts are kept as
// the server sent them; the prices are also offered as exact amounts, read from that text.
class SkuModel
{
public:
    static SkuModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // "skuid" of the cart, "mobilecheck" of buy now
    void setID(const QString &ID) { m_ID = ID; }
    QString sku() const { return m_sku; }
    QString product_id() const { return m_product_id; }
    // attr_val_id of the two values the SKU carries, in no particular order; the second is empty
    // for goods with one attribute.
    QString attr_id1() const { return m_attr_id1; }
    QString attr_id2() const { return m_attr_id2; }

    QString price() const { return m_price; }
    void setPrice(const QString &price) { m_price = price; }
    QString marketprice() const { return m_marketprice; }
    void setMarketprice(const QString &marketprice) { m_marketprice = marketprice; }
    QString taxprice() const { return m_taxprice; }
    // The prices as exact amounts; none when the text is missing or not an amount (Money's rule),
    // so such a price is hidden rather than shown as a made-up one.
    std::optional<Money> priceAmount() const { return Money::fromString(m_price); }
    std::optional<Money> marketpriceAmount() const { return Money::fromString(m_marketprice); }
    std::optional<Money> taxpriceAmount() const { return Money::fromString(m_taxprice); }

    int stocknum() const { return m_stocknum; }
    void setStocknum(int stocknum) { m_stocknum = stocknum; }
    bool isSoldOut() const { return m_stocknum <= 0; }

    // Passed back to the cart as it came; whether the reply carried it at all matters, because an
    // absent flag leaves the cart's previous one in place.
    int isdiscount() const { return m_isdiscount.value_or(0); }
    bool hasIsdiscount() const { return m_isdiscount.has_value(); }
    void setIsdiscount(std::optional<int> isdiscount) { m_isdiscount = isdiscount; }

    // Whether one of the SKU's two values is this one; an empty id is carried by no SKU.
    bool carries(const QString &attrValID) const;

private:
    QString m_ID;
    QString m_sku;
    QString m_product_id;
    QString m_attr_id1;
    QString m_attr_id2;
    QString m_price;
    QString m_marketprice;
    QString m_taxprice;
    int m_stocknum = 0;
    std::optional<int> m_isdiscount;
};
