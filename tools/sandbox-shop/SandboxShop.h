#pragma once

#include <QMap>
#include <QString>

#include <memory>

namespace httplib {
class Server;
}

// Answers the application's requests from a data folder:
//   <data>/api/<path>.json             the reply to a request for <path> (any method)
//   <data>/api/<path>/<key>-<value>.json  wins when the request's query has key=value
//   <data>/images/...                  the static image host, under "/images/"
//   <data>/web/<path>.html             the mobile web site's pages, under "/m/"
// Request paths are data: nothing outside the data folder is ever read. What members do (sign-in,
// cart, addresses, orders, ...) is answered from memory by SandboxMembers before the files, the
// front page and the flash sales by SandboxHome on the server's clock.
class SandboxHome;
class SandboxMembers;

class SandboxShop
{
public:
    explicit SandboxShop(const QString &dataFolder);
    ~SandboxShop();
    SandboxShop(const SandboxShop &) = delete;
    SandboxShop &operator=(const SandboxShop &) = delete;

    // Binds 127.0.0.1:port (0: any free port); returns the bound port, or -1.
    int bind(int port);
    // Answers requests until stop(); false when the server could not run.
    bool listen();
    void stop();

    // The file answering a request path and query, empty when none may or does answer it.
    QString apiFile(const QString &path, const QMap<QString, QString> &query) const;
    QString imageFile(const QString &relativePath) const;
    QString webFile(const QString &relativePath) const;

private:
    QString fileInside(const QString &relative) const;

    QString m_data; // canonical
    std::unique_ptr<SandboxMembers> m_members;
    std::unique_ptr<SandboxHome> m_home;
    std::unique_ptr<httplib::Server> m_server;
};
