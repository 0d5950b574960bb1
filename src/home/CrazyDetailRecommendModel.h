#pragma once

#include "catalogue/NewGoodsDetailModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

// One session of the home's flash-sale module: its times, the tag before each goods name and
// its goods in the server's order.
class CrazyDetailRecommendModel
{
public:
    static std::shared_ptr<CrazyDetailRecommendModel> fromJson(const QJsonObject &object);

    QString productid() const { return m_productid; }
    void setProductid(const QString &productid) { m_productid = productid; }
    QString ordernum() const { return m_ordernum; }
    QString starttime() const { return m_starttime; }
    void setStarttime(const QString &starttime) { m_starttime = starttime; }
    // The end of the session in seconds since 1970, as decimal text.
    QString endtime() const { return m_endtime; }
    void setEndtime(const QString &endtime) { m_endtime = endtime; }
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    QList<std::shared_ptr<const NewGoodsDetailModel>> product() const { return m_product; }
    void setProduct(const QList<std::shared_ptr<const NewGoodsDetailModel>> &product) { m_product = product; }

private:
    QString m_productid;
    QString m_ordernum;
    QString m_starttime;
    QString m_endtime;
    QString m_label;
    QList<std::shared_ptr<const NewGoodsDetailModel>> m_product;
};

using CrazyDetailRecommendModelPtr = std::shared_ptr<const CrazyDetailRecommendModel>;
