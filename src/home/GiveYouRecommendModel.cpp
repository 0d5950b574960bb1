/*
 * Reads one recommendation page from its JSON object: "pages" and "page" as integers, "records"
 * and "paging" as text, and the goods of "list" as goods detail models.
 */
#include "home/GiveYouRecommendModel.h"

#include "platform/foundation/Json.h"

std::shared_ptr<GiveYouRecommendModel> GiveYouRecommendModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<GiveYouRecommendModel>();
    model->m_records = Json::string(object, QStringLiteral("records"));
    model->m_pages = Json::integer(object, QStringLiteral("pages"));
    model->m_page = Json::integer(object, QStringLiteral("page"));
    model->m_list = Json::models<std::shared_ptr<const NewGoodsDetailModel>>(object.value(QStringLiteral("list")));
    model->m_paging = Json::string(object, QStringLiteral("paging"));
    return model;
}
