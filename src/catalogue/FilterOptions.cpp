/*
 * Maps each of the four filter kinds to its request path and its section title, and turns a server
 * reply into a list of options. read first lets ScreenLoad judge the reply, and only an accepted
 * one is parsed. The three category kinds expect an array payload, while warehouses expect an
 * object holding a "list" array. Every shape ends in one helper that keeps only entries with an
 * id.
 */
#include "catalogue/FilterOptions.h"

#include "core/ScreenLoad.h"
#include "platform/foundation/Json.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The options of an array of objects, id and name under the given keys.
CategoryList options(const QJsonArray &array, const QString &idKey, const QString &nameKey)
{
    CategoryList list;
    for (const QJsonValue &element : array) {
        const QJsonObject object = element.toObject();
        // The id is trimmed but the name is not, so an entry {"id": " 7 ", "name": "A"} becomes ID
        // "7", and one whose id is all spaces is dropped.
        CategoryModel option{Json::string(object, idKey).trimmed(), Json::string(object, nameKey)};
        if (!option.ID.isEmpty())
            list.append(option);
    }
    return list;
}

} // namespace

namespace FilterOptions {

QString path(Kind kind)
{
    switch (kind) {
    case Kind::Type:
        return QStringLiteral("/category/type");
    case Kind::Place:
        return QStringLiteral("/category/place");
    case Kind::Brand:
        return QStringLiteral("/category/brand");
    case Kind::Repertory:
        return QStringLiteral("/attr/repertory");
    }
    // Reached only by a value outside the four kinds.
    return {};
}

QString sectionTitle(Kind kind)
{
    switch (kind) {
    case Kind::Type:
        return QStringLiteral("分类");
    case Kind::Place:
        return QStringLiteral("原产国");
    case Kind::Brand:
        return QStringLiteral("品牌");
    case Kind::Repertory:
        return QStringLiteral("发货仓库");
    }
    return {};
}

std::optional<CategoryList> read(Kind kind, const QJsonValue &reply)
{
    const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Any);
    if (reading.kind != ScreenLoad::Reading::Accepted)
        return std::nullopt;
    const QJsonValue &msg = reading.msg;
    switch (kind) {
    case Kind::Type:
    case Kind::Place:
    case Kind::Brand: {
        // A missing payload is an empty list, which replaces the old one, unlike a wrong shape,
        // which keeps it.
        if (Json::isAbsent(msg))
            return CategoryList{};
        if (!msg.isArray())
            return std::nullopt;
        // Brands alone use "brand_id" and "brandname"; types and places share "id" and "name".
        if (kind == Kind::Brand)
            return options(msg.toArray(), QStringLiteral("brand_id"), QStringLiteral("brandname"));
        return options(msg.toArray(), QStringLiteral("id"), QStringLiteral("name"));
    }
    case Kind::Repertory: {
        // The warehouses come as a page: {"list": [...]}; no list is no warehouse.
        const QJsonValue list = Json::value(msg, QStringLiteral("list"));
        if (!Json::isAbsent(msg) && !msg.isObject())
            return std::nullopt;
        // A missing "list" falls through to options with an empty array, giving an empty list.
        if (!list.isArray() && !Json::isAbsent(list))
            return std::nullopt;
        return options(list.toArray(), QStringLiteral("id"), QStringLiteral("name"));
    }
    }
    return std::nullopt;
}

} // namespace FilterOptions
