#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

#include <optional>

// The models of a reply's list whose entries the member acts on by id (areas, addresses), each
// read by Model::fromJson. An entry that is not an object with an id could be neither asked for
// nor sent back: it is left out and the rest are kept. None when "msg" is not a list, or when
// the list has entries and not one of them can be kept (that is no empty list).
template <typename Model>
std::optional<QList<Model>> identifiedModels(const QJsonValue &list)
{
    if (!list.isArray())
        return std::nullopt;
    const QJsonArray entries = list.toArray();
    QList<Model> models;
    for (const QJsonValue &entry : entries) {
        if (!entry.isObject())
            continue;
        Model model = Model::fromJson(entry.toObject());
        if (!model.ID().trimmed().isEmpty())
            models << std::move(model);
    }
    if (models.isEmpty() && !entries.isEmpty())
        return std::nullopt;
    return models;
}
