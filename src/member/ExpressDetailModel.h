#pragma once

#include <QJsonObject>
#include <QString>

// One tracking event of a parcel, as the carrier reported it.
class ExpressDetailModel
{
public:
    static ExpressDetailModel fromJson(const QJsonObject &object);

    QString sot_add_time() const { return m_sot_add_time; } // shown as the server gives it
    QString sot_description() const { return m_sot_description; }

private:
    QString m_sot_add_time;
    QString m_sot_description;
};
