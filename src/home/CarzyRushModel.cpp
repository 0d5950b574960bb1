#include "home/CarzyRushModel.h"

#include "core/EndTimeCountdown.h"
#include "core/StringExtension.h"
#include "platform/foundation/Json.h"

#include <cmath>

namespace {

std::optional<double> seconds(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    const double none = std::nan("");
    const double read = Json::number(value, none);
    if (std::isnan(read))
        return std::nullopt;
    return read;
}

const QString kEnded = QStringLiteral("活动已结束");

} // namespace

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
    model.m_starttime = seconds(object, QStringLiteral("starttime"));
    model.m_endtime = seconds(object, QStringLiteral("endtime"));
    return model;
}

CarzyRushModel::Phase CarzyRushModel::phase(double now) const
{
    Phase served = Phase::Unknown;
    if (m_status == QLatin1String("old"))
        served = Phase::Ended;
    else if (m_status == QLatin1String("now"))
        served = Phase::Running;
    else if (m_status == QLatin1String("new"))
        served = Phase::Upcoming;
    if (served == Phase::Unknown || served == Phase::Ended)
        return served;
    if (m_endtime && now >= *m_endtime)
        return Phase::Ended;
    if (served == Phase::Upcoming && m_starttime && now >= *m_starttime)
        return Phase::Running;
    return served;
}

QString CarzyRushModel::statusAt(double now) const
{
    switch (phase(now)) {
    case Phase::Ended:
        return QStringLiteral("old");
    case Phase::Running:
        return QStringLiteral("now");
    case Phase::Upcoming:
        return QStringLiteral("new");
    case Phase::Unknown:
        break;
    }
    return m_status;
}

QString CarzyRushModel::countdownText(double now) const
{
    switch (phase(now)) {
    case Phase::Running:
        return m_endtime ? QStringLiteral("距离本场结束:") + durationText(*m_endtime - now) : QString();
    case Phase::Upcoming:
        return m_starttime ? QStringLiteral("距离本场开始:") + durationText(*m_starttime - now) : QString();
    case Phase::Ended:
        return m_endtime ? kEnded : QString();
    case Phase::Unknown:
        break;
    }
    return QString();
}

QString CarzyRushModel::durationText(double seconds)
{
    // Read by the rule of every countdown: whole seconds still to go, rounded up, so 0:00:00
    // shows only once the time is reached.
    return EndTimeCountdown::dayClockText(EndTimeCountdown::secondsLeft(seconds, 0));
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
