#pragma once

#include "core/ZOVWebShare.h"

#include <QJsonObject>
#include <QString>

#include <memory>

// One item of a home module (categories, web module, quality, hot, activity, country, market);
// also the home's activity channel and a share source of the web page screen. Every field is
// optional: a null, missing or wrongly typed key leaves it empty.
class RecommendModuleModel
{
public:
    static std::shared_ptr<RecommendModuleModel> fromJson(const QJsonObject &object);
    // The five share fields of a module item or a banner, read the same way for both.
    static ZOVShareSource readShareSource(const QJsonObject &object);

    QString ID() const { return m_ID; } // "id"
    void setID(const QString &ID) { m_ID = ID; }
    // The picture path on the image host; for the web module, the page's path on the mobile site.
    QString pic() const { return m_pic; }
    void setPic(const QString &pic) { m_pic = pic; }
    // What a tap opens: "single", "cate", "url", "country" or "many".
    QString params_type() const { return m_params_type; }
    void setParams_type(const QString &type) { m_params_type = type; }
    QString params_value() const { return m_params_value; }
    void setParams_value(const QString &value) { m_params_value = value; }
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }

    // The id of a "single" or "cate" item: the last component of params_value that is not "0";
    // empty when there is none.
    QString paramsId() const;

    // The share fields (isshare, sharetitle, sharebody, sharepic, sharelink): what the web page
    // screen shares when opened from this item; it offers sharing only when isshare is 1.
    ZOVShareSource shareSource() const { return m_share; }
    void setShareSource(const ZOVShareSource &share) { m_share = share; }

private:
    QString m_ID;
    QString m_pic;
    QString m_params_type;
    QString m_params_value;
    QString m_type;
    ZOVShareSource m_share;
};

using RecommendModuleModelPtr = std::shared_ptr<const RecommendModuleModel>;
