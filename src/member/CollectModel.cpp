/*
 * Builds CollectModel values from JSON objects and from list payloads, and formats the stored
 * amount text for display.
 */
#include "member/CollectModel.h"

#include "core/StringExtension.h"
#include "member/OrderModel.h"
#include "platform/foundation/Json.h"

CollectModel CollectModel::fromJson(const QJsonObject &object)
{
    CollectModel model;
    model.m_ID = StringExtension::stringUtils(object.value(QStringLiteral("id")));
    model.m_pic = StringExtension::stringUtils(object.value(QStringLiteral("pic")));
    model.m_price = OrderModel::amountText(object.value(QStringLiteral("price")));
    model.m_name = StringExtension::stringUtils(object.value(QStringLiteral("name")));
    model.m_isonsale = StringExtension::stringUtils(object.value(QStringLiteral("isonsale")));
    return model;
}

QList<CollectModel> CollectModel::listFromPayload(const QJsonValue &payload)
{
    QList<CollectModel> list;
    for (const CollectModel &model : Json::models<CollectModel>(payload))
        if (!model.m_ID.trimmed().isEmpty())
            list.append(model);
    return list;
}

QString CollectModel::priceText() const
{
    // m_price already holds OrderModel::amountText's form, which yuanText turns into the displayed
    // price.
    return OrderModel::yuanText(m_price);
}
