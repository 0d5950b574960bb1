#include "SandboxShop.h"

#include "SandboxHome.h"
#include "SandboxMembers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <httplib.h>

#include <cstdio>

namespace {

const char sourceHeader[] = "X-Sandbox-Source";

// One path segment as the data folder may name it: no "." or "..", no hidden files, no
// separators or control characters smuggled in through percent escapes.
bool isPlainSegment(const QString &segment)
{
    if (segment.isEmpty() || segment.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : segment) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// "a/b/c" from "/a/b/c"; empty when any segment is not plain.
QString relativePath(const QString &path)
{
    QString trimmed = path;
    while (trimmed.startsWith(QLatin1Char('/')))
        trimmed.remove(0, 1);
    const QStringList segments = trimmed.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (!isPlainSegment(segment))
            return QString();
    }
    return segments.join(QLatin1Char('/'));
}

std::string contentTypeOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("svg"))
        return "image/svg+xml";
    if (suffix == QLatin1String("json"))
        return "application/json; charset=utf-8";
    if (suffix == QLatin1String("html"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("css"))
        return "text/css; charset=utf-8";
    return "application/octet-stream";
}

void answerText(httplib::Response &res, int status, const QString &message)
{
    res.status = status;
    const QJsonObject envelope{{QStringLiteral("status"), QStringLiteral("fail")}, {QStringLiteral("msg"), message}};
    res.set_content(QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString(),
                    "application/json; charset=utf-8");
}

// Answers with the file, or 404 when there is none. JSON files are checked first, so a typo in
// the sample data shows up as a server error instead of a puzzling failure in the application.
void answerFile(httplib::Response &res, const QString &file, const QString &data)
{
    if (file.isEmpty()) {
        answerText(res, 404, QStringLiteral("no sandbox data for this path"));
        return;
    }
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        answerText(res, 404, QStringLiteral("unreadable sandbox data"));
        return;
    }
    const QByteArray body = input.readAll();
    const std::string type = contentTypeOf(file);
    if (type.rfind("application/json", 0) == 0) {
        QJsonParseError error;
        QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError) {
            answerText(res, 500, QStringLiteral("sandbox data is not JSON: %1").arg(error.errorString()));
            res.set_header(sourceHeader, QDir(data).relativeFilePath(file).toStdString());
            return;
        }
    }
    res.status = 200;
    res.set_header(sourceHeader, QDir(data).relativeFilePath(file).toStdString());
    res.set_content(body.toStdString(), type);
}

QMap<QString, QString> queryOf(const httplib::Request &req)
{
    QMap<QString, QString> query;
    for (const auto &[key, value] : req.params)
        query.insert(QString::fromStdString(key), QString::fromStdString(value));
    return query;
}

void answerJson(httplib::Response &res, const QJsonObject &body, const char *source = "memory")
{
    res.status = 200;
    res.set_header(sourceHeader, source);
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json; charset=utf-8");
}

} // namespace

SandboxShop::SandboxShop(const QString &dataFolder)
    : m_data(QFileInfo(dataFolder).canonicalFilePath()), m_members(std::make_unique<SandboxMembers>(m_data)),
      m_home(std::make_unique<SandboxHome>(m_data, QDateTime::currentSecsSinceEpoch())),
      m_server(std::make_unique<httplib::Server>())
{
    const auto api = [this](const httplib::Request &req, httplib::Response &res) {
        const QString path = QString::fromStdString(req.path);
        if (relativePath(path).isEmpty()) {
            answerText(res, 400, QStringLiteral("refused path"));
            return;
        }
        const QMap<QString, QString> query = queryOf(req);
        const QString token =
            SandboxMembers::tokenOf(QByteArray::fromStdString(req.get_header_value("Cookie")), query);
        if (path == QLatin1String("/upload/headpic") && req.is_multipart_form_data()) {
            answerJson(res, m_members->upload(token, QByteArray::fromStdString(req.get_file_value("imgFile").content)));
            return;
        }
        if (const std::optional<QJsonObject> reply =
                m_members->answer(path, query, token, QDateTime::currentSecsSinceEpoch())) {
            answerJson(res, *reply);
            return;
        }
        if (const std::optional<QJsonObject> reply = m_home->answer(path, query, QDateTime::currentSecsSinceEpoch())) {
            answerJson(res, *reply, "clock");
            return;
        }
        answerFile(res, apiFile(path, query), m_data);
    };
    const auto images = [this](const httplib::Request &req, httplib::Response &res) {
        const QString relative = relativePath(QString::fromStdString(req.path).mid(int(sizeof "/images") - 1));
        if (relative.isEmpty()) {
            answerText(res, 400, QStringLiteral("refused path"));
            return;
        }
        const QByteArray uploaded = m_members->uploaded(relative);
        if (!uploaded.isEmpty()) {
            res.set_header(sourceHeader, "memory");
            res.set_content(uploaded.toStdString(), contentTypeOf(relative));
            return;
        }
        answerFile(res, imageFile(relative), m_data);
    };
    // The mobile web site: "/m/a/b" is DIR/web/a/b.html, "/m/site.css" DIR/web/site.css.
    const auto web = [this](const httplib::Request &req, httplib::Response &res) {
        const QString relative = relativePath(QString::fromStdString(req.path).mid(int(sizeof "/m") - 1));
        if (relative.isEmpty()) {
            answerText(res, 400, QStringLiteral("refused path"));
            return;
        }
        answerFile(res, webFile(relative), m_data);
    };
    // Idle connections of the application would otherwise hold up a stop for seconds.
    m_server->set_keep_alive_timeout(1);
    m_server->Get("/images/.*", images);
    m_server->Get("/m/.*", web);
    m_server->Get(".*", api);
    m_server->Post(".*", api);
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

SandboxShop::~SandboxShop() = default;

int SandboxShop::bind(int port)
{
    if (port == 0)
        return m_server->bind_to_any_port("127.0.0.1");
    return m_server->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool SandboxShop::listen()
{
    return m_server->listen_after_bind();
}

void SandboxShop::stop()
{
    m_server->stop();
}

QString SandboxShop::fileInside(const QString &relative) const
{
    if (m_data.isEmpty() || relative.isEmpty())
        return QString();
    const QFileInfo info(m_data + QLatin1Char('/') + relative);
    // A symbolic link in the data may point anywhere; only what resolves inside it is served.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isFile() || !canonical.startsWith(m_data + QLatin1Char('/')))
        return QString();
    return canonical;
}

QString SandboxShop::apiFile(const QString &path, const QMap<QString, QString> &query) const
{
    const QString relative = relativePath(path);
    if (relative.isEmpty())
        return QString();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        if (!plain.match(it.key()).hasMatch() || !plain.match(it.value()).hasMatch())
            continue;
        const QString variant =
            fileInside(QStringLiteral("api/%1/%2-%3.json").arg(relative, it.key(), it.value()));
        if (!variant.isEmpty())
            return variant;
    }
    return fileInside(QStringLiteral("api/%1.json").arg(relative));
}

QString SandboxShop::webFile(const QString &relativePathOfPage) const
{
    const QString relative = relativePath(relativePathOfPage);
    if (relative.isEmpty())
        return QString();
    // Pages are named without their suffix; their stylesheet with it.
    return fileInside(relative.endsWith(QLatin1String(".css")) ? QStringLiteral("web/") + relative
                                                                : QStringLiteral("web/%1.html").arg(relative));
}

QString SandboxShop::imageFile(const QString &relativePathOfImage) const
{
    const QString relative = relativePath(relativePathOfImage);
    return relative.isEmpty() ? QString() : fileInside(QStringLiteral("images/") + relative);
}
