#pragma once

#include "platform/foundation/Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The orders a page of an order list carries: "msg"."list" of an "ok".
//
// A null "msg" reads as a page without orders, as a page without a "list" (none, or null) does.
// A "msg" that is no object, a "list" that is no array, or one that holds no order at all is no
// page: nothing, which the screen takes as a failed load, never as an empty list.
class OrderPage
{
public:
    template <typename Model, typename Reader>
    static std::optional<QList<Model>> orders(const QJsonValue &msg, Reader read)
    {
        const std::optional<QJsonValue> list = listOf(msg);
        if (!list)
            return std::nullopt;
        QList<Model> orders = Json::models<Model>(*list, read);
        if (orders.isEmpty() && !list->toArray().isEmpty())
            return std::nullopt;
        return orders;
    }
    template <typename Model>
    static std::optional<QList<Model>> orders(const QJsonValue &msg)
    {
        return orders<Model>(msg, [](const QJsonObject &object) { return Model::fromJson(object); });
    }

private:
    // The page's "list" (an array, or absent), or nothing when the page is of the wrong kind.
    static std::optional<QJsonValue> listOf(const QJsonValue &msg)
    {
        if (!Json::isAbsent(msg) && !msg.isObject())
            return std::nullopt;
        const QJsonValue list = msg.toObject().value(QStringLiteral("list"));
        if (!Json::isAbsent(list) && !list.isArray())
            return std::nullopt;
        return list;
    }
};
