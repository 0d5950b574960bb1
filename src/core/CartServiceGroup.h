#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

// The message layer's view of one cart group (an element of a cart reply's "msg" array): its key,
// its name and its lines as the server sent them; the cart's own models are built above core.
// Read leniently: a missing or mistyped field is empty.
class CartServiceGroup
{
public:
    // Anything but an object gives an empty group.
    static CartServiceGroup fromJson(const QJsonValue &value);
    // The groups of an array, objects only, in the server's order; anything else gives none.
    static QList<CartServiceGroup> listFromJson(const QJsonValue &value);

    QString key;
    QString name;
    QJsonArray list; // the group's lines, objects only
};
