/*
 * Turns the home payload object into a RecommendModel. Each list key is read through Json::models
 * into its typed list. The recommend and crazy objects are parsed only when they are JSON objects,
 * so their pointers otherwise stay null. The QJsonValue overload converts to an object first.
 */
#include "home/RecommendModel.h"

#include "platform/foundation/Json.h"

std::shared_ptr<RecommendModel> RecommendModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<RecommendModel>();
    model->m_banner = Json::models<CirclepicModelPtr>(object.value(QStringLiteral("banner")));
    // One reader serves the seven module keys, which all hold RecommendModuleModel items.
    const auto modules = [&object](const char *key) {
        return Json::models<RecommendModuleModelPtr>(object.value(QLatin1String(key)));
    };
    model->m_cate = modules("cate");
    model->m_h5 = modules("h5");
    model->m_quality = modules("quality");
    model->m_hot = modules("hot");
    model->m_activity = modules("activity");
    model->m_country = modules("country");
    model->m_market = modules("market");
    model->m_brand = Json::models<BandRedModelPtr>(object.value(QStringLiteral("brand")));
    const QJsonValue recommend = object.value(QStringLiteral("recommend"));
    if (recommend.isObject())
        model->m_recommend = GiveYouRecommendModel::fromJson(recommend.toObject());
    const QJsonValue crazy = object.value(QStringLiteral("crazy"));
    if (crazy.isObject())
        model->m_crazy = CrazyRecommendModel::fromJson(crazy.toObject());
    return model;
}

std::shared_ptr<RecommendModel> RecommendModel::fromJson(const QJsonValue &msg)
{
    // QJsonValue::toObject gives an empty object for anything that is not an object, so such a
    // payload yields empty lists and null pointers.
    return fromJson(msg.toObject());
}
