/*
 * Builds the home payload's flash-sale module: its sessions from the "list" value, each read as a
 * session model, and the count from "total".
 */
#include "home/CrazyRecommendModel.h"

#include "platform/foundation/Json.h"

std::shared_ptr<CrazyRecommendModel> CrazyRecommendModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<CrazyRecommendModel>();
    model->m_list = Json::models<CrazyDetailRecommendModelPtr>(object.value(QStringLiteral("list")));
    model->m_total = Json::integer(object, QStringLiteral("total"));
    return model;
}
