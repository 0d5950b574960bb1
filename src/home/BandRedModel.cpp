/*
 * Fills a new shared BandRedModel from one JSON object, reading six keys straight into its text
 * fields without going through the setters.
 */
#include "home/BandRedModel.h"

#include "platform/foundation/Json.h"

std::shared_ptr<BandRedModel> BandRedModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<BandRedModel>();
    model->m_ID = Json::string(object, QStringLiteral("id"));
    model->m_name = Json::string(object, QStringLiteral("name"));
    model->m_pic = Json::string(object, QStringLiteral("pic"));
    model->m_bigpic = Json::string(object, QStringLiteral("bigpic"));
    model->m_param = Json::string(object, QStringLiteral("param"));
    model->m_cid = Json::string(object, QStringLiteral("cid"));
    return model;
}
