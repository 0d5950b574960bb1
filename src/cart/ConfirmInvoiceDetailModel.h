#pragma once

#include "cart/CartListModel.h"

#include <QJsonObject>
#include <QString>

// One goods line of a parcel of an order confirmation.
class ConfirmInvoiceDetailModel
{
public:
    static ConfirmInvoiceDetailModel fromJson(const QJsonObject &object);

    QString skuid() const { return m_skuid; }
    void setSkuid(const QString &skuid) { m_skuid = skuid; }
    QString num() const { return m_num; }
    void setNum(const QString &num) { m_num = num; }
    QString price() const { return m_price; }
    void setPrice(const QString &price) { m_price = price; }
    QString tax() const { return m_tax; }
    void setTax(const QString &tax) { m_tax = tax; }
    // The goods line as the cart knows it: name, picture, discount mark, attribute values.
    const CartListModel &sku() const { return m_sku; }
    void setSku(const CartListModel &sku) { m_sku = sku; }

private:
    QString m_skuid;
    QString m_num;
    QString m_price;
    QString m_tax;
    CartListModel m_sku;
};
