#pragma once

#include "SandboxMemberData.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class SandboxGoods;

// A member's cart and checkout: the cart in its two groups, changing its lines, the confirmation
// of an order (from the cart or bought at once) and placing it.
class SandboxCart
{
public:
    // Order ids are numbered from `serial`, shared with the members' other parts.
    SandboxCart(SandboxGoods &goods, int &serial);

    // Whether the path is one of the cart's requests, answered by answer().
    static bool serves(const QString &path);
    QJsonObject answer(const QString &path, const QMap<QString, QString> &query, Sandbox::Member &member, qint64 now);

private:
    // The lines of one confirmation, and its sums in fen.
    struct Confirmation
    {
        QString group;
        QList<Sandbox::CartLine> lines;
        QJsonArray packageList;
        qint64 price = 0, freight = 0, tax = 0;
        bool discounted = false;
    };

    QJsonObject cartReply(const Sandbox::Member &member);
    QJsonObject updateCart(const QMap<QString, QString> &query, Sandbox::Member &member);
    std::optional<Confirmation> confirm(const QMap<QString, QString> &query, Sandbox::Member &member, QJsonObject &refusal);
    QJsonObject confirmationReply(const QMap<QString, QString> &query, Sandbox::Member &member);
    QJsonObject placeOrder(const QMap<QString, QString> &query, Sandbox::Member &member, qint64 now);

    SandboxGoods &m_goods;
    int &m_serial;
};
