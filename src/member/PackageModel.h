#pragma once

#include "member/PackageGoodsModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One parcel of an order.
class PackageModel
{
public:
    static PackageModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // sent as "id" for the parcel's logistics
    void setID(const QString &ID) { m_ID = ID; }
    const QList<PackageGoodsModel> &goodsList() const { return m_goodsList; }
    QString invoiceid() const { return m_invoiceid; }
    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    QString statusname() const { return m_statusname; }
    void setStatusname(const QString &name) { m_statusname = name; }
    // The tracking record; none (missing, null or not an object) means no logistics to offer.
    std::optional<QJsonObject> express() const { return m_express; }

private:
    QString m_ID;
    QList<PackageGoodsModel> m_goodsList;
    QString m_invoiceid;
    QString m_status;
    QString m_statusname;
    std::optional<QJsonObject> m_express;
};
