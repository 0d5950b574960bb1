#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

// One row of the home's brand section ("大牌热卖"): a brand picture that opens the brand's goods.
class BandRedModel
{
public:
    static std::shared_ptr<BandRedModel> fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // "id"
    void setID(const QString &ID) { m_ID = ID; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString pic() const { return m_pic; } // the brand picture's path on the image host
    void setPic(const QString &pic) { m_pic = pic; }
    QString bigpic() const { return m_bigpic; }
    QString param() const { return m_param; } // the brand id
    void setParam(const QString &param) { m_param = param; }
    QString cid() const { return m_cid; } // the category id
    void setCid(const QString &cid) { m_cid = cid; }

private:
    QString m_ID;
    QString m_name;
    QString m_pic;
    QString m_bigpic;
    QString m_param;
    QString m_cid;
};

using BandRedModelPtr = std::shared_ptr<const BandRedModel>;
