#pragma once

#include "cart/CartListModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One settlement group of the cart: goods the server lets the member order together (bonded and
// duty-paid goods are separate groups), confirmed and paid as one order.
class CartGoodsModel
{
public:
    static CartGoodsModel fromJson(const QJsonObject &object);

    QString key() const { return m_key; } // sent as "invoicekey" when the group is settled
    void setKey(const QString &key) { m_key = key; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // The group's lines in server order.
    QList<CartListModel> &list() { return m_list; }
    const QList<CartListModel> &list() const { return m_list; }
    void setList(const QList<CartListModel> &list) { m_list = list; }

private:
    QString m_key;
    QString m_name;
    QList<CartListModel> m_list;
};
