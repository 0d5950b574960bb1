/*
 * Builds a shared, read-only brand from one JSON object of the brand reply, reading each of its
 * six text fields by key through Json::string.
 */
#include "catalogue/BrandModel.h"

#include "platform/foundation/Json.h"

BrandModelPtr BrandModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<BrandModel>();
    model->m_ID = Json::string(object, QStringLiteral("id"));
    model->m_category_id = Json::string(object, QStringLiteral("category_id"));
    model->m_brand_id = Json::string(object, QStringLiteral("brand_id"));
    model->m_brandname = Json::string(object, QStringLiteral("brandname"));
    model->m_brandpic = Json::string(object, QStringLiteral("brandpic"));
    model->m_pic = Json::string(object, QStringLiteral("pic"));
    return model;
}
