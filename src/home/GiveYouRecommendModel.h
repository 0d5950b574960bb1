#pragma once

#include "catalogue/NewGoodsDetailModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

// One page of the home's "为您推荐" goods: the "recommend" of the home payload (the pages loaded
// so far) and the payload of a "/mobile/recommend" page.
class GiveYouRecommendModel
{
public:
    static std::shared_ptr<GiveYouRecommendModel> fromJson(const QJsonObject &object);

    QString records() const { return m_records; }
    // The number of pages; 0 when not sent.
    int pages() const { return m_pages; }
    void setPages(int pages) { m_pages = pages; }
    // The page held (for the home payload, the last page loaded); 0 when not sent.
    int page() const { return m_page; }
    void setPage(int page) { m_page = page; }
    QList<std::shared_ptr<const NewGoodsDetailModel>> list() const { return m_list; }
    void setList(const QList<std::shared_ptr<const NewGoodsDetailModel>> &list) { m_list = list; }
    QString paging() const { return m_paging; }

private:
    QString m_records;
    int m_pages = 0;
    int m_page = 0;
    QList<std::shared_ptr<const NewGoodsDetailModel>> m_list;
    QString m_paging;
};

using GiveYouRecommendModelPtr = std::shared_ptr<GiveYouRecommendModel>;
