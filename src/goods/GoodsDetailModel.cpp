/*
 * Builds a GoodsDetailModel from a reply's "msg" key by key through the Json helpers. Texts come
 * from top-level keys or dotted paths, and lists come through Json::models for each element type.
 * The default SKU is set only when its key holds an object.
 */
#include "goods/GoodsDetailModel.h"

#include "platform/foundation/Json.h"

GoodsDetailModel GoodsDetailModel::fromJson(const QJsonValue &msg)
{
    GoodsDetailModel model;
    const QJsonObject object = Json::object(msg);
    model.m_ID = Json::string(object, QStringLiteral("id"));
    model.m_name = Json::string(object, QStringLiteral("name"));
    // The dotted path is given to Json::value and its result is turned into text, so the
    // description and the HTML come from inside nested objects.
    model.m_des = Json::string(Json::value(object, QStringLiteral("des.des")));
    model.m_content = Json::string(Json::value(object, QStringLiteral("content.content")));
    model.m_invoicekey = Json::string(object, QStringLiteral("invoicekey"));
    model.m_isonsale = Json::string(object, QStringLiteral("isonsale"));
    model.m_isalone = Json::string(object, QStringLiteral("isalone"));
    const QJsonValue defaultsku = object.value(QStringLiteral("defaultsku"));
    // Any other value, whether null, missing or an array, leaves the optional empty, so
    // defaultsku() reports none.
    if (defaultsku.isObject())
        model.m_defaultsku = SkuModel::fromJson(defaultsku.toObject());
    model.m_defautsku_id = Json::string(object, QStringLiteral("defautsku_id"));
    model.m_attrlist = Json::models<AttributeModel>(object.value(QStringLiteral("attrlist")));
    model.m_piclist = Json::models<PicModel>(object.value(QStringLiteral("piclist")));
    model.m_skulist = Json::models<SkuModel>(object.value(QStringLiteral("skulist")));
    model.m_repertory = Json::models<RepertoryModel>(object.value(QStringLiteral("repertory")));
    return model;
}
