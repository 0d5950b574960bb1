#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

class BrandModel;
using BrandModelPtr = std::shared_ptr<const BrandModel>;

// A brand of a level-one category ("/category/brand"). Every field is optional; a null or missing
// key leaves the text empty.
class BrandModel
{
public:
    static BrandModelPtr fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // "id"
    // The category the brand's goods list is opened in; it may differ from the level-one one.
    QString category_id() const { return m_category_id; }
    QString brand_id() const { return m_brand_id; }
    QString brandname() const { return m_brandname; }
    QString brandpic() const { return m_brandpic; }
    QString pic() const { return m_pic; } // path of the tile's picture on the image host

private:
    QString m_ID;
    QString m_category_id;
    QString m_brand_id;
    QString m_brandname;
    QString m_brandpic;
    QString m_pic;
};
