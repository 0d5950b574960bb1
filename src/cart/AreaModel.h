#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One administrative area of an address: a province, city, district or street.
class AreaModel
{
public:
    static AreaModel fromJson(const QJsonObject &object);

    // Parent id of the next level's request, and an address's "areaid".
    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    friend bool operator==(const AreaModel &a, const AreaModel &b) { return a.m_ID == b.m_ID && a.m_name == b.m_name; }

private:
    QString m_ID;
    QString m_name;
};
