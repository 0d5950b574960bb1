#pragma once

#include "member/ExpressDetailModel.h"
#include "member/PackageGoodsModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The tracking of one parcel ("/member/invoice/express"): its goods, its state, the carrier's
// record and the carrier's events, oldest first as the server sends them.
class ExpressModel
{
public:
    static ExpressModel fromJson(const QJsonObject &object);

    QString ID() const { return m_ID; } // the parcel's id
    void setID(const QString &ID) { m_ID = ID; }
    QString statusname() const { return m_statusname; }
    void setStatusname(const QString &name) { m_statusname = name; }
    // The carrier record ("comname", "trackingno"); none (missing, null or not an object) means
    // no tracking to show.
    std::optional<QJsonObject> express() const { return m_express; }
    const QList<PackageGoodsModel> &goodsList() const { return m_goodsList; }
    const QList<ExpressDetailModel> &expressinfo() const { return m_expressinfo; }

    // The carrier's name and the tracking number; empty without a carrier record.
    QString comname() const;
    QString trackingno() const;

private:
    QString m_ID;
    QString m_statusname;
    std::optional<QJsonObject> m_express;
    QList<PackageGoodsModel> m_goodsList;
    QList<ExpressDetailModel> m_expressinfo;
};
