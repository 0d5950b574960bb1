/*
 * Reads one page of a goods list from the reply's payload. It keeps the page counters as the text
 * they came as and parses page and pages only when asked.
 */
#include "catalogue/NewGoodsModel.h"

#include "platform/foundation/Json.h"

#include <QJsonObject>

NewGoodsModel NewGoodsModel::fromJson(const QJsonValue &msg)
{
    NewGoodsModel model;
    if (!msg.isObject())
        return model;
    const QJsonObject object = msg.toObject();
    model.m_records = Json::string(object, QStringLiteral("records"));
    model.m_pages = Json::string(object, QStringLiteral("pages"));
    model.m_page = Json::string(object, QStringLiteral("page"));
    model.m_paging = Json::string(object, QStringLiteral("paging"));
    const QJsonValue list = object.value(QStringLiteral("list"));
    // This is recorded before the items are read, because a missing list and an empty array both
    // give no items.
    model.m_listIsArray = list.isArray();
    model.m_items = GoodsItems::fromJson(list);
    return model;
}

int NewGoodsModel::pageNumber() const
{
    return Json::integer(QJsonValue(m_page));
}

int NewGoodsModel::pagesNumber() const
{
    return Json::integer(QJsonValue(m_pages));
}
