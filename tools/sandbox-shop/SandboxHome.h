#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

// The sandbox's front page and flash sales, whose times follow the server's own clock: the
// sessions of DIR/seed/flashsale.json start and end so many minutes from the moment the server
// started, so a session is always running when the application first opens. The rest of the
// front page is read from DIR/api/mobile/index.json, with the first page of "为您推荐" and the
// running session added. Files are read at every request, so an edit shows at the next one.
class SandboxHome
{
public:
    SandboxHome(const QString &dataFolder, qint64 startedAt);

    // The reply to an API request, or nullopt when the path is not the home's to answer or its
    // data is missing (the data folder's file, if any, answers it). `now` is in seconds since
    // the epoch; the query is not read (neither request has parameters).
    std::optional<QJsonObject> answer(const QString &path, const QMap<QString, QString> &query, qint64 now) const;

    // A session's state at `now`: "old", "now" or "new".
    static QString statusAt(qint64 start, qint64 end, qint64 now);

private:
    std::optional<QJsonObject> sessions(qint64 now) const;
    std::optional<QJsonObject> frontPage(qint64 now) const;
    // The sessions of the seed with their times and their state at `now`, in the seed's order.
    std::optional<QJsonArray> schedule(qint64 now) const;
    QJsonObject readData(const QString &relative) const;

    QString m_data;
    qint64 m_startedAt;
};
