#pragma once

#include "SandboxMemberData.h"

#include <QHash>
#include <QMap>
#include <QString>

class SandboxGoods;

// What a member keeps in lists: delivery addresses (their areas read from the data folder's area
// tree), red packets, favourites and the history of goods pages seen.
class SandboxMemberLists
{
public:
    // New addresses are numbered from `serial`, shared with the members' other parts.
    SandboxMemberLists(SandboxGoods &goods, int &serial);

    // Whether the path is one of the lists' requests, answered by answer().
    static bool serves(const QString &path);
    QJsonObject answer(const QString &path, const QMap<QString, QString> &query, Sandbox::Member &member);
    // A goods page seen by the member goes first in the history.
    void sawGoods(Sandbox::Member &member, const QString &goodsId);

private:
    QJsonObject saveAddress(const QMap<QString, QString> &query, Sandbox::Member &member);
    QJsonObject bonusReply(const Sandbox::Member &member) const;
    void loadAreas();

    SandboxGoods &m_goods;
    int &m_serial;
    QHash<QString, QString> m_areaParent; // area id -> parent id
    QHash<QString, QString> m_areaName;   // area id -> name
};
