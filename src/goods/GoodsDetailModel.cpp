#include "goods/GoodsDetailModel.h"

#include "platform/foundation/Json.h"

namespace {
// The object elements of the array under the key, each read by Model::fromJson; anything else
// under the key, and elements that are not objects, are left out.
template <typename Model>
QList<Model> listOf(const QJsonObject &object, const QString &key)
{
    QList<Model> list;
    for (const QJsonValue &element : Json::array(object, key)) {
        if (element.isObject())
            list.append(Model::fromJson(element.toObject()));
    }
    return list;
}
} // namespace

GoodsDetailModel GoodsDetailModel::fromJson(const QJsonValue &msg)
{
    GoodsDetailModel model;
    const QJsonObject object = Json::object(msg);
    model.m_ID = Json::string(object, QStringLiteral("id"));
    model.m_name = Json::string(object, QStringLiteral("name"));
    model.m_des = Json::string(Json::value(object, QStringLiteral("des.des")));
    model.m_content = Json::string(Json::value(object, QStringLiteral("content.content")));
    model.m_invoicekey = Json::string(object, QStringLiteral("invoicekey"));
    model.m_isonsale = Json::string(object, QStringLiteral("isonsale"));
    model.m_isalone = Json::string(object, QStringLiteral("isalone"));
    const QJsonValue defaultsku = object.value(QStringLiteral("defaultsku"));
    if (defaultsku.isObject())
        model.m_defaultsku = SkuModel::fromJson(defaultsku.toObject());
    model.m_defautsku_id = Json::string(object, QStringLiteral("defautsku_id"));
    model.m_attrlist = listOf<AttributeModel>(object, QStringLiteral("attrlist"));
    model.m_piclist = listOf<PicModel>(object, QStringLiteral("piclist"));
    model.m_skulist = listOf<SkuModel>(object, QStringLiteral("skulist"));
    model.m_repertory = listOf<RepertoryModel>(object, QStringLiteral("repertory"));
    return model;
}
