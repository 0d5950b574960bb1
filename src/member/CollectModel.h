#pragma once

#include "core/Money.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// One goods entry of the member's favourites or browsing history. Every field is text, whatever
// JSON type the server sent it as; the price is kept as OrderModel::amountText() keeps amounts.
class CollectModel
{
public:
    static CollectModel fromJson(const QJsonObject &object);
    // The entries of a list reply's payload, in server order; none when it is not an array.
    // Entries that are not objects, or carry no goods id to open or remove, are left out.
    static QList<CollectModel> listFromPayload(const QJsonValue &payload);

    QString ID() const { return m_ID; }
    QString pic() const { return m_pic; }
    QString price() const { return m_price; }
    QString name() const { return m_name; }
    QString isonsale() const { return m_isonsale; }

    // On sale exactly when the server says "1".
    bool isOnSale() const { return m_isonsale == QLatin1String("1"); }
    // The price as the row shows it ("￥12.50"); a missing price shows as 0.00 and one that
    // cannot be read as "--", never as a price it is not.
    QString priceText() const;

private:
    QString m_ID;
    QString m_pic;
    QString m_price;
    QString m_name;
    QString m_isonsale;
};
