#pragma once

#include "home/CrazyDetailRecommendModel.h"

#include <QJsonObject>
#include <QList>

#include <memory>

// The flash-sale module of the home payload: its sessions (only the first is shown) and the
// sale's total goods count.
class CrazyRecommendModel
{
public:
    static std::shared_ptr<CrazyRecommendModel> fromJson(const QJsonObject &object);

    QList<CrazyDetailRecommendModelPtr> list() const { return m_list; }
    void setList(const QList<CrazyDetailRecommendModelPtr> &list) { m_list = list; }
    int total() const { return m_total; } // 0 when not sent
    void setTotal(int total) { m_total = total; }

private:
    QList<CrazyDetailRecommendModelPtr> m_list;
    int m_total = 0;
};

using CrazyRecommendModelPtr = std::shared_ptr<const CrazyRecommendModel>;
