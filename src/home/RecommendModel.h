#pragma once

#include "home/BandRedModel.h"
#include "home/CirclepicModel.h"
#include "home/CrazyRecommendModel.h"
#include "home/GiveYouRecommendModel.h"
#include "home/RecommendModuleModel.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <memory>

// The home payload ("/mobile/index"): banners, the module lists, the brand rows, the first page
// of recommended goods and the flash-sale module. A list that is missing or not a list is empty;
// `recommend` and `crazy` are null when not sent as objects.
class RecommendModel
{
public:
    static std::shared_ptr<RecommendModel> fromJson(const QJsonObject &object);
    // The "msg" of a reply; a payload that is not an object gives an empty model.
    static std::shared_ptr<RecommendModel> fromJson(const QJsonValue &msg);

    QList<CirclepicModelPtr> banner() const { return m_banner; }
    QList<RecommendModuleModelPtr> cate() const { return m_cate; }
    QList<RecommendModuleModelPtr> h5() const { return m_h5; }
    QList<RecommendModuleModelPtr> quality() const { return m_quality; }
    QList<RecommendModuleModelPtr> hot() const { return m_hot; }
    QList<RecommendModuleModelPtr> activity() const { return m_activity; }
    QList<RecommendModuleModelPtr> country() const { return m_country; }
    QList<RecommendModuleModelPtr> market() const { return m_market; }
    QList<BandRedModelPtr> brand() const { return m_brand; }
    // Extended page by page by the channel, hence not const.
    GiveYouRecommendModelPtr recommend() const { return m_recommend; }
    void setRecommend(const GiveYouRecommendModelPtr &recommend) { m_recommend = recommend; }
    CrazyRecommendModelPtr crazy() const { return m_crazy; }

private:
    QList<CirclepicModelPtr> m_banner;
    QList<RecommendModuleModelPtr> m_cate;
    QList<RecommendModuleModelPtr> m_h5;
    QList<RecommendModuleModelPtr> m_quality;
    QList<RecommendModuleModelPtr> m_hot;
    QList<RecommendModuleModelPtr> m_activity;
    QList<RecommendModuleModelPtr> m_country;
    QList<RecommendModuleModelPtr> m_market;
    QList<BandRedModelPtr> m_brand;
    GiveYouRecommendModelPtr m_recommend;
    CrazyRecommendModelPtr m_crazy;
};

using RecommendModelPtr = std::shared_ptr<RecommendModel>;
