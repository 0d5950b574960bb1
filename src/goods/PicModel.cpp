/*
 * Reads a photo's id, pic path and product_attr_id from one JSON object, each as a string.
 */
#include "goods/PicModel.h"

#include "platform/foundation/Json.h"

PicModel PicModel::fromJson(const QJsonObject &object)
{
    PicModel model;
    model.m_ID = Json::string(object, QStringLiteral("id"));
    model.m_pic = Json::string(object, QStringLiteral("pic"));
    model.m_product_attr_id = Json::string(object, QStringLiteral("product_attr_id"));
    return model;
}
