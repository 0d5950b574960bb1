#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

class PlaceModel;
using PlaceModelPtr = std::shared_ptr<const PlaceModel>;

// A place of origin (a country) of a level-one category ("/category/place"). Every field is
// optional; a null or missing key leaves the text empty.
class PlaceModel
{
public:
    static PlaceModelPtr fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // "id"
    QString name() const { return m_name; }
    QString pic() const { return m_pic; } // path of the tile's picture on the image host

private:
    QString m_ID;
    QString m_name;
    QString m_pic;
};
