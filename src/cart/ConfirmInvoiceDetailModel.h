#pragma once

#include "cart/CartListModel.h"

#include <QJsonObject>
#include <QString>

// One goods line of a parcel: of an order confirmation, and (as PackageGoodsModel,
// member/PackageGoodsModel.h) of an order or a logistics reply. Both carry the same line, read
// the same way; each reply leaves out what it does not send.
class ConfirmInvoiceDetailModel
{
public:
    static ConfirmInvoiceDetailModel fromJson(const QJsonObject &object);

    // The line's id ("id"), kept, not read.
    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString skuid() const { return m_skuid; }
    QString num() const { return m_num; }
    void setNum(const QString &num) { m_num = num; }
    QString price() const { return m_price; }
    void setPrice(const QString &price) { m_price = price; }
    // The line's tax, carried, not shown.
    QString tax() const { return m_tax; }
    // The SKU with its goods (name, picture, goods id), discount mark and attribute values.
    const CartListModel &sku() const { return m_sku; }

private:
    QString m_ID;
    QString m_skuid;
    QString m_num;
    QString m_price;
    QString m_tax;
    CartListModel m_sku;
};
