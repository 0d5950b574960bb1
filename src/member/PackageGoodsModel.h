#pragma once

#include "cart/CartListModel.h"

#include <QJsonObject>
#include <QString>

// One goods line of a parcel of an order (also of a logistics reply).
class PackageGoodsModel
{
public:
    static PackageGoodsModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString skuid() const { return m_skuid; }
    void setSkuid(const QString &skuid) { m_skuid = skuid; }
    QString num() const { return m_num; }
    void setNum(const QString &num) { m_num = num; }
    QString price() const { return m_price; }
    void setPrice(const QString &price) { m_price = price; }
    // The SKU with its goods (name, picture, goods id), discount mark and attribute values.
    const CartListModel &sku() const { return m_sku; }
    void setSku(const CartListModel &sku) { m_sku = sku; }

private:
    QString m_ID;
    QString m_skuid;
    QString m_num;
    QString m_price;
    CartListModel m_sku;
};
