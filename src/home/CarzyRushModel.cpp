#include "home/CarzyRushModel.h"

#include "core/StringExtension.h"
#include "platform/foundation/Json.h"

CarzyRushModel CarzyRushModel::fromJson(const QJsonObject &object)
{
    CarzyRushModel model;
    model.m_actname = StringExtension::stringUtils(object.value(QStringLiteral("actname")));
    model.m_actdate = StringExtension::stringUtils(object.value(QStringLiteral("actdate")));
    model.m_status = StringExtension::stringUtils(object.value(QStringLiteral("status")));
    model.m_label = StringExtension::stringUtils(object.value(QStringLiteral("label")));
    const QJsonValue list = object.value(QStringLiteral("productlist"));
    if (list.isArray())
        model.m_productlist = Json::models<CarzyRushDetailModel>(list);
    return model;
}

std::optional<CarzyRushSessions> CarzyRushSessions::fromPayload(const QJsonValue &msg)
{
    // No payload at all is no session, as empty lists are.
    if (Json::isAbsent(msg))
        return CarzyRushSessions();
    if (!msg.isObject())
        return std::nullopt;
    const QJsonObject payload = msg.toObject();
    // A group or a list that came as something else is a reply of the wrong shape, not an empty one.
    for (const char *key : {"old", "now", "new"}) {
        const QJsonValue group = payload.value(QLatin1String(key));
        if (!Json::isAbsent(group) && !group.isObject())
            return std::nullopt;
        const QJsonValue list = group.toObject().value(QStringLiteral("list"));
        if (!Json::isAbsent(list) && !list.isArray())
            return std::nullopt;
    }
    CarzyRushSessions read;
    const auto append = [&read, &payload](const char *key) {
        const QJsonValue list = Json::value(payload, QLatin1String(key) + QStringLiteral(".list"));
        int count = 0;
        for (const CarzyRushModel &session : Json::models<CarzyRushModel>(list)) {
            read.sessions.append(std::make_shared<const CarzyRushModel>(session));
            ++count;
        }
        return count;
    };
    read.endedCount = append("old");
    read.runningCount = append("now");
    append("new");
    return read;
}

int CarzyRushSessions::focusIndex() const
{
    if (sessions.isEmpty())
        return -1;
    if (endedCount < sessions.size())
        return endedCount; // the first running one, or the first to come when none runs
    return int(sessions.size()) - 1;
}
