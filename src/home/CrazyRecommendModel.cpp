#include "home/CrazyRecommendModel.h"

#include "catalogue/ModelList.h"
#include "platform/foundation/Json.h"

std::shared_ptr<CrazyRecommendModel> CrazyRecommendModel::fromJson(const QJsonObject &object)
{
    auto model = std::make_shared<CrazyRecommendModel>();
    model->m_list = modelList<CrazyDetailRecommendModel>(object.value(QStringLiteral("list")));
    model->m_total = Json::integer(object, QStringLiteral("total"));
    return model;
}
