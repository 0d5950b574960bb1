#pragma once

#include "core/Money.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// One goods item as the goods-list endpoints deliver it; also the item of the home modules'
// recommendation and flash-sale lists. Every field is optional: a null or missing key leaves text
// empty, an amount absent and a count 0.
class NewGoodsDetailModel
{
public:
    // Numbers sent as text and text sent as numbers are both read; values of any other type
    // count as missing.
    static std::shared_ptr<NewGoodsDetailModel> fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; }            // "id"
    void setID(const QString &ID) { m_ID = ID; }
    QString pic() const { return m_pic; }          // path of the picture on the image host
    void setPic(const QString &pic) { m_pic = pic; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString pushpic() const { return m_pushpic; }  // wide promotion picture
    void setPushpic(const QString &pushpic) { m_pushpic = pushpic; }
    QString placepic() const { return m_placepic; } // picture of the place of origin
    void setPlacepic(const QString &placepic) { m_placepic = placepic; }

    std::optional<Money> price() const { return m_price; }
    void setPrice(std::optional<Money> price) { m_price = price; m_priceUnreadable = false; }
    std::optional<Money> marketprice() const { return m_marketprice; }
    void setMarketprice(std::optional<Money> marketprice) { m_marketprice = marketprice; m_marketpriceUnreadable = false; }
    // The amounts as a screen that only shows them shows them, by Money's display rule: one that
    // did not come as zero, one that came but cannot be read as "--".
    QString priceDisplay(int decimals) const { return display(m_price, m_priceUnreadable, decimals); }
    QString marketpriceDisplay(int decimals) const { return display(m_marketprice, m_marketpriceUnreadable, decimals); }
    // The "from" unit price of the variants' badge.
    std::optional<Money> premoney() const { return m_premoney; }

    int isdiscount() const { return m_isdiscount; } // 1 = on discount
    void setIsdiscount(int isdiscount) { m_isdiscount = isdiscount; }
    int skunum() const { return m_skunum; }         // number of variants
    int stocknum() const { return m_stocknum; }     // 0 (or none) = sold out
    void setStocknum(int stocknum) { m_stocknum = stocknum; }

private:
    static QString display(const std::optional<Money> &amount, bool unreadable, int decimals);

    QString m_ID;
    QString m_pic;
    QString m_name;
    QString m_pushpic;
    QString m_placepic;
    std::optional<Money> m_price;
    std::optional<Money> m_marketprice;
    std::optional<Money> m_premoney;
    bool m_priceUnreadable = false;
    bool m_marketpriceUnreadable = false;
    int m_isdiscount = 0;
    int m_skunum = 0;
    int m_stocknum = 0;
};

using NewGoodsDetailModelPtr = std::shared_ptr<NewGoodsDetailModel>;
