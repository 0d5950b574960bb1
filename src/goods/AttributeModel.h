#pragma once

#include <QJsonObject>
#include <QString>

// One attribute value of a goods item (an element of the goods detail's "attrlist"); also the type
// of the two attribute values of a cart line. Every field is text as the server sent it: null or
// missing gives the empty text, a number its decimal text, so "1" flags compare the same either way.
class AttributeModel
{
public:
    static AttributeModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // record id
    void setID(const QString &ID) { m_ID = ID; }
    QString attr_id() const { return m_attr_id; } // the attribute (colour, size…) the value belongs to
    QString attr_name() const { return m_attr_name; }
    QString attr_val_id() const { return m_attr_val_id; } // matched against the SKUs' and photos' ids
    QString attr_val_name() const { return m_attr_val_name; }
    QString is_mul_sel() const { return m_is_mul_sel; }
    QString product_id() const { return m_product_id; }
    QString relative_photo() const { return m_relative_photo; }

    // "1": a value the buyer chooses; anything else is a plain parameter of the details tab.
    bool isChoosable() const { return m_is_mul_sel == QLatin1String("1"); }
    // "1": the value has photos of its own in the goods' photo list.
    bool hasOwnPhotos() const { return m_relative_photo == QLatin1String("1"); }

private:
    QString m_ID;
    QString m_attr_id;
    QString m_attr_name;
    QString m_attr_val_id;
    QString m_attr_val_name;
    QString m_is_mul_sel;
    QString m_product_id;
    QString m_relative_photo;
};
