#pragma once

#include <QJsonObject>
#include <QRectF>
#include <QString>

// A warehouse the goods ship from (an element of the goods detail's "repertory"). The frame is the
// place of its tag in the warehouses row; the goods page computes it, the reply does not carry it.
class RepertoryModel
{
public:
    static RepertoryModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }

private:
    QString m_ID;
    QString m_name;
    QRectF m_frame;
};
