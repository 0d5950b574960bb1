#pragma once

#include "SandboxMemberData.h"

#include <QMap>
#include <QString>

#include <optional>

class SandboxGoods;

// A member's orders: the list by state and page, one order, cancelling, receiving and deleting,
// the parcels' tracking, the counts of the member centre's badges, and paying. An unpaid order is
// cancelled when its time to pay is over (settle()).
class SandboxOrders
{
public:
    explicit SandboxOrders(SandboxGoods &goods);

    // Whether the path is one of the orders' requests, answered by answer(): nullopt leaves it
    // to the data folder (the store orders are its sample, for any member).
    static bool serves(const QString &path);
    std::optional<QJsonObject> answer(const QString &path, const QMap<QString, QString> &query, Sandbox::Member &member,
                                      qint64 now);
    // Cancels the member's unpaid orders whose time to pay is over; their red packets come back.
    static void settle(Sandbox::Member &member, qint64 now);

private:
    QJsonObject orderJson(const Sandbox::Order &order, qint64 now) const;
    QJsonObject orderList(const QMap<QString, QString> &query, Sandbox::Member &member, qint64 now);
    QJsonObject orderDetail(const QMap<QString, QString> &query, Sandbox::Member &member, qint64 now);
    QJsonObject orderAction(const QString &action, const QMap<QString, QString> &query, Sandbox::Member &member,
                            qint64 now);
    QJsonObject express(const QMap<QString, QString> &query, Sandbox::Member &member, qint64 now);
    QJsonObject orderCounts(Sandbox::Member &member, qint64 now);
    QJsonObject pay(const QMap<QString, QString> &query, Sandbox::Member &member, qint64 now);
    static Sandbox::Order *findOrder(Sandbox::Member &member, const QString &id);

    SandboxGoods &m_goods;
};
