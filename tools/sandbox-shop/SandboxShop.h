#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// Answers the application's requests from a data folder:
//   <data>/api/<path>.json             the reply to a request for <path> (any method)
//   <data>/api/<path>/<key>-<value>.json  wins when the request's query has key=value
//   <data>/images/...                  the static image host, under "/images/"
//   <data>/web/<path>.html             the mobile web site's pages, under "/m/"
// Request paths are data: nothing outside the data folder is ever read. What members do (sign-in,
// cart, addresses, orders, ...) is answered from memory by SandboxMembers before the files, the
// front page and the flash sales by SandboxHome on the clock (sessions placed around start-up).
// Plain Qt, without a server of its own: SandboxServer puts it on HTTP, and tests may answer
// through it from their own server. answer() may be called from several threads at once.
class SandboxHome;
class SandboxMembers;

struct SandboxRequest
{
    QString path;                 // decoded, without the query
    QMap<QString, QString> query; // decoded
    QByteArray cookieHeader;      // the "Cookie" header as sent
    // The "imgFile" part of a multipart body (a head portrait upload); nullopt without one.
    std::optional<QByteArray> uploadedPicture;
};

struct SandboxReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType;
    QByteArray source; // the data file that answered, relative to the folder; "memory"; or empty
};

class SandboxShop
{
public:
    explicit SandboxShop(const QString &dataFolder);
    ~SandboxShop();
    SandboxShop(const SandboxShop &) = delete;
    SandboxShop &operator=(const SandboxShop &) = delete;

    // The answer to a request; now is the time in seconds since the epoch.
    SandboxReply answer(const SandboxRequest &request, qint64 now);

    // The file answering a request path and query, empty when none may or does answer it.
    QString apiFile(const QString &path, const QMap<QString, QString> &query) const;
    QString imageFile(const QString &relativePath) const;
    QString webFile(const QString &relativePath) const;

private:
    SandboxReply answerApi(const SandboxRequest &request, qint64 now);
    SandboxReply answerImage(const QString &relative) const;
    SandboxReply answerFile(const QString &file) const;
    QString fileInside(const QString &relative) const;

    QString m_data; // canonical
    std::unique_ptr<SandboxMembers> m_members;
    std::unique_ptr<SandboxHome> m_home;
};
