/*
 * Answers the two home requests from files read at every call. The flash-sale list is built from
 * the seed's sessions. The front page comes from its own file, with the recommendation page and
 * the running session added. Each session's times are minute offsets from the moment given to the
 * constructor. They are turned into epoch seconds and a state at `now` through statusAt, and both
 * requests share that schedule. A nullopt reply leaves the request unanswered here.
 */
#include "SandboxHome.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>

namespace {

// The same status/msg form as Sandbox::ok, kept local to this file.
QJsonObject ok(const QJsonValue &msg)
{
    return {{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("msg"), msg}};
}

} // namespace

SandboxHome::SandboxHome(const QString &dataFolder, qint64 startedAt) : m_data(dataFolder), m_startedAt(startedAt) {}

std::optional<QJsonObject> SandboxHome::answer(const QString &path, const QMap<QString, QString> &, qint64 now) const
{
    if (path == QLatin1String("/activity/getlist"))
        return sessions(now);
    if (path == QLatin1String("/mobile/index"))
        return frontPage(now);
    return std::nullopt;
}

QString SandboxHome::statusAt(qint64 start, qint64 end, qint64 now)
{
    // The end is tested first. With start 100 and end 200, now 99 gives "new", 100 gives "now",
    // and 200 or later gives "old".
    if (now >= end)
        return QStringLiteral("old");
    return now >= start ? QStringLiteral("now") : QStringLiteral("new");
}

QJsonObject SandboxHome::readData(const QString &relative) const
{
    QFile file(m_data + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

std::optional<QJsonArray> SandboxHome::schedule(qint64 now) const
{
    const QJsonValue seed = readData(QStringLiteral("seed/flashsale.json")).value(QStringLiteral("sessions"));
    // A missing file, or a seed without a "sessions" array, gives nullopt. The list request then
    // goes unanswered and the front page gets no module.
    if (!seed.isArray())
        return std::nullopt;
    QJsonArray sessions;
    for (const QJsonValue &entry : seed.toArray()) {
        QJsonObject session = entry.toObject();
        // take() removes the minute fields so they do not reach the reply. With a start moment of
        // 1000 and startMinutes 5, start is 1300. A missing field reads as 0, the start moment
        // itself.
        const qint64 start = m_startedAt + qint64(session.take(QStringLiteral("startMinutes")).toInt()) * 60;
        const qint64 end = m_startedAt + qint64(session.take(QStringLiteral("endMinutes")).toInt()) * 60;
        session.insert(QStringLiteral("starttime"), QString::number(start));
        session.insert(QStringLiteral("endtime"), QString::number(end));
        // The slot's upper line: the start on the local clock, as the application's machine sees it.
        session.insert(QStringLiteral("actdate"), QDateTime::fromSecsSinceEpoch(start).toString(QStringLiteral("HH:mm")));
        session.insert(QStringLiteral("status"), statusAt(start, end, now));
        sessions.append(session);
    }
    return sessions;
}

std::optional<QJsonObject> SandboxHome::sessions(qint64 now) const
{
    const std::optional<QJsonArray> all = schedule(now);
    if (!all)
        return std::nullopt;
    // statusAt gives only the three states, so every session lands in one list.
    QMap<QString, QJsonArray> byStatus;
    for (const QJsonValue &session : *all)
        byStatus[session.toObject().value(QStringLiteral("status")).toString()].append(session);
    QJsonObject msg;
    // All three keys are always present, with an empty list when no session has that state.
    for (const char *status : {"old", "now", "new"})
        msg.insert(QLatin1String(status), QJsonObject{{QStringLiteral("list"), byStatus.value(QLatin1String(status))}});
    return ok(msg);
}

std::optional<QJsonObject> SandboxHome::frontPage(qint64 now) const
{
    const QJsonObject file = readData(QStringLiteral("api/mobile/index.json"));
    // A refusal written in the file, or no file at all, is answered by the file layer as it is.
    if (file.value(QStringLiteral("status")) != QLatin1String("ok") || !file.value(QStringLiteral("msg")).isObject())
        return std::nullopt;
    QJsonObject msg = file.value(QStringLiteral("msg")).toObject();
    const QJsonValue firstPage = readData(QStringLiteral("api/mobile/recommend.json")).value(QStringLiteral("msg"));
    // The recommendation replaces the index file's own "recommend" only when recommend.json's msg
    // is an object.
    if (firstPage.isObject())
        msg.insert(QStringLiteral("recommend"), firstPage);
    // The module shows the running session; while none runs the home has no flash-sale module.
    for (const QJsonValue &value : schedule(now).value_or(QJsonArray())) {
        const QJsonObject session = value.toObject();
        // The first running session in the seed's order is used, and the break stops at it.
        if (session.value(QStringLiteral("status")) != QLatin1String("now"))
            continue;
        const QJsonArray goods = session.value(QStringLiteral("productlist")).toArray();
        const QJsonObject module{{QStringLiteral("productid"), session.value(QStringLiteral("id"))},
                                 {QStringLiteral("ordernum"), QStringLiteral("1")},
                                 {QStringLiteral("starttime"), session.value(QStringLiteral("starttime"))},
                                 {QStringLiteral("endtime"), session.value(QStringLiteral("endtime"))},
                                 {QStringLiteral("label"), session.value(QStringLiteral("label"))},
                                 {QStringLiteral("product"), goods}};
        // The total counts that session's products, written as text.
        msg.insert(QStringLiteral("crazy"), QJsonObject{{QStringLiteral("total"), QString::number(goods.size())},
                                                        {QStringLiteral("list"), QJsonArray{module}}});
        break;
    }
    return ok(msg);
}
