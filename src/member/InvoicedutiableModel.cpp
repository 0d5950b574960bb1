/*
 * Parses a store order, its goods lines and its store from server objects, and formats the amounts
 * and the order time the store-order screen shows. Amounts go through OrderModel::amountText when
 * parsed, and through shownStoreAmount when shown.
 */
#include "member/InvoicedutiableModel.h"

#include "core/Money.h"
#include "member/OrderModel.h"
#include "platform/foundation/Json.h"

QString shownStoreAmount(const QString &amount)
{
    // Only empty text is replaced, by zero with two decimals. Any other text passes through
    // unchanged.
    return amount.isEmpty() ? Money::zero().format(2) : amount;
}

InvoicedutiableGoodsModel InvoicedutiableGoodsModel::fromJson(const QJsonObject &object)
{
    InvoicedutiableGoodsModel line;
    line.m_title = Json::string(object, QStringLiteral("title"));
    line.m_price = OrderModel::amountText(object.value(QStringLiteral("price")));
    line.m_num = Json::string(object, QStringLiteral("num"));
    return line;
}

InvoicedutiablePartner InvoicedutiablePartner::fromJson(const QJsonObject &object)
{
    InvoicedutiablePartner store;
    store.m_name = Json::string(object, QStringLiteral("name"));
    return store;
}

InvoicedutiableModel InvoicedutiableModel::fromJson(const QJsonObject &object)
{
    InvoicedutiableModel order;
    order.m_balance = OrderModel::amountText(object.value(QStringLiteral("balance")));
    order.m_goodsList = Json::models<InvoicedutiableGoodsModel>(object.value(QStringLiteral("goodsList")));
    order.m_orderid = Json::string(object, QStringLiteral("orderid"));
    order.m_created = Json::string(object, QStringLiteral("created"));
    const QJsonValue partner = object.value(QStringLiteral("partner"));
    // A store that is not an object leaves partner empty, and the screen's store label then shows
    // blank.
    if (partner.isObject())
        order.m_partner = InvoicedutiablePartner::fromJson(partner.toObject());
    return order;
}

QString InvoicedutiableModel::createdText() const
{
    const QString text = OrderModel::timeText(m_created);
    // When the time text comes back empty, the text for "0" is used, so the label always shows a
    // time.
    return text.isEmpty() ? OrderModel::timeText(QStringLiteral("0")) : text;
}
