#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

// One group of cart lines (an element of a cart reply's "msg" array): its key, its name and its
// lines as the server sent them. Read leniently: a missing or mistyped field is empty.
class CartGoodsModel
{
public:
    // Anything but an object gives an empty group.
    static CartGoodsModel fromJson(const QJsonValue &value);
    // The groups of an array, objects only, in the server's order; anything else gives none.
    static QList<CartGoodsModel> listFromJson(const QJsonValue &value);

    QString key;
    QString name;
    QJsonArray list; // the group's lines, objects only
};
