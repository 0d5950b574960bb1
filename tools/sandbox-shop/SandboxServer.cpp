#include "SandboxServer.h"

#include "SandboxShop.h"

#include <QDateTime>
#include <QStringList>

#include <httplib.h>

#include <cstdio>

namespace {

const char sourceHeader[] = "X-Sandbox-Source";

SandboxRequest requestOf(const httplib::Request &req)
{
    SandboxRequest request;
    request.path = QString::fromStdString(req.path);
    for (const auto &[key, value] : req.params)
        request.query.insert(QString::fromStdString(key), QString::fromStdString(value));
    request.cookieHeader = QByteArray::fromStdString(req.get_header_value("Cookie"));
    if (req.is_multipart_form_data())
        request.uploadedPicture = QByteArray::fromStdString(req.get_file_value("imgFile").content);
    return request;
}

} // namespace

SandboxServer::SandboxServer(SandboxShop &shop) : m_shop(shop), m_server(std::make_unique<httplib::Server>())
{
    const auto answer = [this](const httplib::Request &req, httplib::Response &res) {
        const SandboxReply reply = m_shop.answer(requestOf(req), QDateTime::currentSecsSinceEpoch());
        res.status = reply.status;
        if (!reply.source.isEmpty())
            res.set_header(sourceHeader, reply.source.toStdString());
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    };
    // One request per connection: a connection kept open after its answer would hold one of the
    // server's threads (and a stop) for the whole keep-alive time.
    m_server->set_keep_alive_max_count(1);
    // The keep-alive time is also how long a new connection may wait for its request. A client
    // whose main thread is busy (the web engine's start holds the application's for over a second
    // on a loaded machine) writes it late; with a second here such requests were dropped unanswered.
    m_server->set_keep_alive_timeout(15);
    m_server->Get(".*", answer);
    m_server->Post(".*", answer);
    m_server->set_logger([](const httplib::Request &req, const httplib::Response &res) {
        // Parameter names only: values may carry a member's token.
        QStringList keys;
        for (const auto &param : req.params)
            keys << QString::fromStdString(param.first);
        keys.removeDuplicates();
        const std::string source = res.get_header_value(sourceHeader);
        std::fprintf(stderr, "%s %s%s %d %s\n", req.method.c_str(), req.path.c_str(),
                     keys.isEmpty() ? "" : qPrintable(QLatin1String(" [") + keys.join(QLatin1Char(',')) + QLatin1Char(']')),
                     res.status, source.empty() ? "-" : source.c_str());
        std::fflush(stderr);
    });
}

SandboxServer::~SandboxServer() = default;

int SandboxServer::bind(int port)
{
    if (port == 0)
        return m_server->bind_to_any_port("127.0.0.1");
    return m_server->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool SandboxServer::listen()
{
    return m_server->listen_after_bind();
}

void SandboxServer::stop()
{
    m_server->stop();
}
