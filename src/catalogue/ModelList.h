#pragma once

#include "core/ArrayExtension.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <memory>

// The models of a reply's list, each object element read by `read`, in order. Anything else in
// the list is skipped, and a payload that is not a list (null, missing, an object, text) gives none.
template <typename Model, typename Reader>
QList<std::shared_ptr<const Model>> modelList(const QJsonValue &list, Reader read)
{
    QList<std::shared_ptr<const Model>> models;
    for (const QJsonValue &element : ArrayExtension::safeArray(list))
        if (element.isObject())
            models.append(read(element.toObject()));
    return models;
}

// The same, each element read by Model::fromJson.
template <typename Model>
QList<std::shared_ptr<const Model>> modelList(const QJsonValue &list)
{
    return modelList<Model>(list, &Model::fromJson);
}
