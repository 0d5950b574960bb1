/*
 * Reads one home-module item from JSON. fromJson fills the five string fields and, through
 * readShareSource, the share fields. paramsId later picks the id a tap opens out of the
 * comma-separated params_value.
 */
#include "home/RecommendModuleModel.h"

#include "platform/foundation/Json.h"

#include <QStringList>

std::shared_ptr<RecommendModuleModel> RecommendModuleModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<RecommendModuleModel>();
    model->m_ID = Json::string(object, QStringLiteral("id"));
    model->m_pic = Json::string(object, QStringLiteral("pic"));
    model->m_params_type = Json::string(object, QStringLiteral("params_type"));
    model->m_params_value = Json::string(object, QStringLiteral("params_value"));
    model->m_type = Json::string(object, QStringLiteral("type"));
    model->m_share = readShareSource(object);
    return model;
}

// Shared with banners, so both kinds of item fill ZOVShareSource from identically named keys.
ZOVShareSource RecommendModuleModel::readShareSource(const QJsonObject &object)
{
    ZOVShareSource share;
    // "1" and 1 alike; anything that is not a number reads as 0, so no share button.
    share.isshare = Json::integer(object, QStringLiteral("isshare"));
    share.sharetitle = Json::string(object, QStringLiteral("sharetitle"));
    share.sharebody = Json::string(object, QStringLiteral("sharebody"));
    share.sharepic = Json::string(object, QStringLiteral("sharepic"));
    share.sharelink = Json::string(object, QStringLiteral("sharelink"));
    return share;
}

QString RecommendModuleModel::paramsId() const
{
    // The scan runs from the last component backward. "12,0" gives "12", "3,45" gives "45", and
    // "0,0" gives an empty string.
    const QStringList components = m_params_value.split(QLatin1Char(','));
    for (auto it = components.crbegin(); it != components.crend(); ++it)
        if (*it != QLatin1String("0"))
            return *it;
    return {};
}
