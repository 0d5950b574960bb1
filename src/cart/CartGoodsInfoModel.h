#pragma once

#include <QJsonObject>
#include <QString>

// The goods of a cart line.
class CartGoodsInfoModel
{
public:
    static CartGoodsInfoModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // the goods id: opens the goods page
    void setID(const QString &ID) { m_ID = ID; }
    QString defautsku_id() const { return m_defautsku_id; }
    QString pic() const { return m_pic; } // path on the static image host
    void setPic(const QString &pic) { m_pic = pic; }
    QString price() const { return m_price; }
    void setPrice(const QString &price) { m_price = price; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QString m_ID;
    QString m_defautsku_id;
    QString m_pic;
    QString m_price;
    QString m_name;
};
