#pragma once

#include <QJsonArray>
#include <QJsonValue>

// Array helpers shared by the data controllers.
class ArrayExtension
{
public:
    // The value when it is an array; an empty array for anything else (null, missing, an object,
    // text, a number), so callers can iterate a reply's list without checking its type.
    static QJsonArray safeArray(const QJsonValue &value);
};
