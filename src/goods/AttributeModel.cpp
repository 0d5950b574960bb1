/*
 * Builds one attribute value from a JSON object of the server's reply. Each of the eight fields is
 * read by its own key, so a key that is absent or odd affects only that field and leaves the other
 * seven as sent.
 */
#include "goods/AttributeModel.h"

#include "platform/foundation/Json.h"

AttributeModel AttributeModel::fromJson(const QJsonObject &object)
{
    AttributeModel model;
    model.m_ID = Json::string(object, QStringLiteral("id"));
    model.m_attr_id = Json::string(object, QStringLiteral("attr_id"));
    model.m_attr_name = Json::string(object, QStringLiteral("attr_name"));
    model.m_attr_val_id = Json::string(object, QStringLiteral("attr_val_id"));
    model.m_attr_val_name = Json::string(object, QStringLiteral("attr_val_name"));
    model.m_is_mul_sel = Json::string(object, QStringLiteral("is_mul_sel"));
    model.m_product_id = Json::string(object, QStringLiteral("product_id"));
    model.m_relative_photo = Json::string(object, QStringLiteral("relative_photo"));
    return model;
}
