#pragma once

#include "core/ZOVWebShare.h"

#include <QJsonObject>
#include <QString>

#include <memory>

// One banner of the home carousel; also a share source of the web page screen. Every field is
// optional: a null, missing or wrongly typed key leaves it empty.
class CirclepicModel
{
public:
    static std::shared_ptr<CirclepicModel> fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // "id"
    void setID(const QString &ID) { m_ID = ID; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString pic() const { return m_pic; } // the banner picture's path on the image host
    void setPic(const QString &pic) { m_pic = pic; }
    QString bigpic() const { return m_bigpic; }
    // What a tap opens: "goods", "category", "brand", "activity", "many" or "discount".
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    QString param() const { return m_param; }
    void setParam(const QString &param) { m_param = param; }
    QString cid() const { return m_cid; } // the category of a "brand" banner
    void setCid(const QString &cid) { m_cid = cid; }

    // The share fields (isshare, sharetitle, sharebody, sharepic, sharelink): what the web page
    // screen shares when opened from this banner; it offers sharing only when isshare is 1.
    ZOVShareSource shareSource() const { return m_share; }
    void setShareSource(const ZOVShareSource &share) { m_share = share; }

private:
    QString m_ID;
    QString m_name;
    QString m_pic;
    QString m_bigpic;
    QString m_type;
    QString m_param;
    QString m_cid;
    ZOVShareSource m_share;
};

using CirclepicModelPtr = std::shared_ptr<const CirclepicModel>;
