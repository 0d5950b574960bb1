/*
 * Builds a shared, read-only place of origin from one JSON object, reading its id, name and
 * picture path as text.
 */
#include "catalogue/PlaceModel.h"

#include "platform/foundation/Json.h"

PlaceModelPtr PlaceModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<PlaceModel>();
    model->m_ID = Json::string(object, QStringLiteral("id"));
    model->m_name = Json::string(object, QStringLiteral("name"));
    model->m_pic = Json::string(object, QStringLiteral("pic"));
    return model;
}
