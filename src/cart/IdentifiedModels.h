#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

#include <optional>

// The models of a reply's list whose entries the member acts on by id (areas, addresses), each
// read by Model::fromJson; none when "msg" is not a list or an entry is not an object with an
// id: such an entry could be neither asked for nor sent back, so the list is not what was asked.
template <typename Model>
std::optional<QList<Model>> identifiedModels(const QJsonValue &list)
{
    if (!list.isArray())
        return std::nullopt;
    QList<Model> models;
    for (const QJsonValue &entry : list.toArray()) {
        Model model = Model::fromJson(entry.toObject());
        if (!entry.isObject() || model.ID().isEmpty())
            return std::nullopt;
        models << std::move(model);
    }
    return models;
}
