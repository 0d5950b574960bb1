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
    void setBanner(const QList<CirclepicModelPtr> &banner) { m_banner = banner; }
    QList<RecommendModuleModelPtr> cate() const { return m_cate; }
    void setCate(const QList<RecommendModuleModelPtr> &cate) { m_cate = cate; }
    QList<RecommendModuleModelPtr> h5() const { return m_h5; }
    void setH5(const QList<RecommendModuleModelPtr> &h5) { m_h5 = h5; }
    QList<RecommendModuleModelPtr> quality() const { return m_quality; }
    void setQuality(const QList<RecommendModuleModelPtr> &quality) { m_quality = quality; }
    QList<RecommendModuleModelPtr> hot() const { return m_hot; }
    void setHot(const QList<RecommendModuleModelPtr> &hot) { m_hot = hot; }
    QList<RecommendModuleModelPtr> activity() const { return m_activity; }
    void setActivity(const QList<RecommendModuleModelPtr> &activity) { m_activity = activity; }
    QList<RecommendModuleModelPtr> country() const { return m_country; }
    void setCountry(const QList<RecommendModuleModelPtr> &country) { m_country = country; }
    QList<RecommendModuleModelPtr> market() const { return m_market; }
    void setMarket(const QList<RecommendModuleModelPtr> &market) { m_market = market; }
    QList<BandRedModelPtr> brand() const { return m_brand; }
    void setBrand(const QList<BandRedModelPtr> &brand) { m_brand = brand; }
    // Extended page by page by the channel, hence not const.
    GiveYouRecommendModelPtr recommend() const { return m_recommend; }
    void setRecommend(const GiveYouRecommendModelPtr &recommend) { m_recommend = recommend; }
    CrazyRecommendModelPtr crazy() const { return m_crazy; }
    void setCrazy(const CrazyRecommendModelPtr &crazy) { m_crazy = crazy; }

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
