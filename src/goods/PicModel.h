#pragma once

#include <QJsonObject>
#include <QString>

// One photo of a goods item (an element of the goods detail's "piclist").
class PicModel
{
public:
    static PicModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString pic() const { return m_pic; } // path on the static image host
    void setPic(const QString &pic) { m_pic = pic; }
    // attr_val_id of the attribute value the photo shows; empty for a photo of the goods as a whole.
    QString product_attr_id() const { return m_product_attr_id; }

private:
    QString m_ID;
    QString m_pic;
    QString m_product_attr_id;
};
