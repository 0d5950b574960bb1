/*
 * Builds one flash-sale session from its JSON object: the five text fields by their keys, then its
 * goods from the "product" value through Json::models, each element read as a goods detail model.
 */
#include "home/CrazyDetailRecommendModel.h"

#include "platform/foundation/Json.h"

std::shared_ptr<CrazyDetailRecommendModel> CrazyDetailRecommendModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<CrazyDetailRecommendModel>();
    model->m_productid = Json::string(object, QStringLiteral("productid"));
    model->m_ordernum = Json::string(object, QStringLiteral("ordernum"));
    model->m_starttime = Json::string(object, QStringLiteral("starttime"));
    model->m_endtime = Json::string(object, QStringLiteral("endtime"));
    model->m_label = Json::string(object, QStringLiteral("label"));
    model->m_product = Json::models<std::shared_ptr<const NewGoodsDetailModel>>(object.value(QStringLiteral("product")));
    return model;
}
