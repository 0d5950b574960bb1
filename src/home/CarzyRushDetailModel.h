#pragma once

#include "core/Money.h"

#include <QJsonObject>
#include <QString>

// One goods item of a flash-sale session. Every field is text but the sales progress; a missing
// or null key leaves text empty and the progress 0. Numbers sent as text and text sent as numbers
// are both read.
class CarzyRushDetailModel
{
public:
    static CarzyRushDetailModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // "id": opens the goods page
    void setID(const QString &ID) { m_ID = ID; }
    QString pic() const { return m_pic; }
    void setPic(const QString &pic) { m_pic = pic; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString price() const { return m_price; } // flash-sale price, decimal text
    void setPrice(const QString &price) { m_price = price; }
    QString marketprice() const { return m_marketprice; }
    void setMarketprice(const QString &marketprice) { m_marketprice = marketprice; }
    // Share sold in percent; outside 0 to 100 as the server sent it (see soldOut and the bar).
    double sellprogress() const { return m_sellprogress; }
    void setSellprogress(double sellprogress) { m_sellprogress = sellprogress; }
    QString isdiscount() const { return m_isdiscount; }
    void setIsdiscount(const QString &isdiscount) { m_isdiscount = isdiscount; }
    QString defautsku_id() const { return m_defautsku_id; } // sent as "mobilecheck" when buying
    QString invoicekey() const { return m_invoicekey; }

    // Nothing left from 100 percent up: a progress above 100 is an oversold item, not a buyable one.
    bool isSoldOut() const { return m_sellprogress >= 100; }
    // The prices as the row shows them, one decimal: "￥59.9", "￥99.0"; a missing price reads
    // "￥0.0", one that cannot be read "--", never a price it is not.
    QString priceText() const;
    QString marketpriceText() const;

private:
    QString m_ID;
    QString m_pic;
    QString m_name;
    QString m_price;
    QString m_marketprice;
    double m_sellprogress = 0;
    QString m_isdiscount;
    QString m_defautsku_id;
    QString m_invoicekey;
};
