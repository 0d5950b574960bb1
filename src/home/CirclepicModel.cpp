/*
 * Builds one carousel banner from its JSON object, reading each key into its field; the pointer
 * returned is still mutable, unlike CirclepicModelPtr.
 */
#include "home/CirclepicModel.h"

#include "home/RecommendModuleModel.h"
#include "platform/foundation/Json.h"

std::shared_ptr<CirclepicModel> CirclepicModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<CirclepicModel>();
    model->m_ID = Json::string(object, QStringLiteral("id"));
    model->m_name = Json::string(object, QStringLiteral("name"));
    model->m_pic = Json::string(object, QStringLiteral("pic"));
    model->m_bigpic = Json::string(object, QStringLiteral("bigpic"));
    model->m_type = Json::string(object, QStringLiteral("type"));
    model->m_param = Json::string(object, QStringLiteral("param"));
    model->m_cid = Json::string(object, QStringLiteral("cid"));
    // The share fields go through the recommend module's reader, so banners and modules parse them
    // alike.
    model->m_share = RecommendModuleModel::readShareSource(object);
    return model;
}
