/*
 * Routes each request to one of three sources: paths under "/images" go to pictures uploaded
 * through SandboxMembers and then to files under images/, paths under "/m" go to pages under web/,
 * and every other path goes to the API chain. The API chain asks SandboxMembers, then SandboxHome,
 * and falls back to a JSON file under api/, which a query pair may select. Each path is first
 * reduced to plain segments by relativePath, then fileInside checks it against the canonical data
 * folder, so a file is read only when both checks pass. Each reply's source names the file,
 * "memory" or "clock" that produced it.
 */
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

namespace {

// One path segment as the data folder may name it: no "." or "..", no hidden files, no
// separators or control characters smuggled in through percent escapes.
bool isPlainSegment(const QString &segment)
{
    // An empty segment also rejects doubled or trailing slashes, because "a//b" and "a/" each
    // split into an empty piece.
    if (segment.isEmpty() || segment.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : segment) {
        // The path arrives decoded, so a percent-encoded backslash, slash or control byte is
        // refused here; 0x7f is DEL.
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// "a/b/c" from "/a/b/c"; empty when any segment is not plain.
QString relativePath(const QString &path)
{
    QString trimmed = path;
    // Every leading slash is dropped, so "//a" and "/a" both give "a".
    while (trimmed.startsWith(QLatin1Char('/')))
        trimmed.remove(0, 1);
    // An empty string splits into one empty segment, so "/" comes back empty and is refused.
    const QStringList segments = trimmed.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (!isPlainSegment(segment))
            return QString();
    }
    return segments.join(QLatin1Char('/'));
}

QByteArray contentTypeOf(const QString &fileName)
{
    // Only the last suffix counts, compared in lower case: "a.tar.JSON" is JSON, and a name
    // without a dot is octet-stream.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("svg"))
        return "image/svg+xml";
    // Must keep the "application/json" prefix, because answerFile tests that prefix to decide
    // whether to validate the file.
    if (suffix == QLatin1String("json"))
        return "application/json; charset=utf-8";
    if (suffix == QLatin1String("html"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("css"))
        return "text/css; charset=utf-8";
    return "application/octet-stream";
}

const QByteArray jsonType = "application/json; charset=utf-8";

SandboxReply textReply(int status, const QString &message)
{
    // Every failure shares the envelope {"status":"fail","msg":...} whatever its status code, and
    // its source is left empty.
    const QJsonObject envelope{{QStringLiteral("status"), QStringLiteral("fail")}, {QStringLiteral("msg"), message}};
    return {status, QJsonDocument(envelope).toJson(QJsonDocument::Compact), jsonType, {}};
}

SandboxReply jsonReply(const QJsonObject &body, const QByteArray &source = "memory")
{
    return {200, QJsonDocument(body).toJson(QJsonDocument::Compact), jsonType, source};
}

// The part of path after prefix ("/images/a/b" -> "/a/b"); null when path is not under it.
QString under(const QString &path, QLatin1String prefix)
{
    // A slash must follow the prefix, so "/images2/x" and bare "/images" fall through to the API.
    // "/images/" returns "/", which relativePath then refuses with 400.
    if (!path.startsWith(prefix) || path.size() <= prefix.size() || path.at(prefix.size()) != QLatin1Char('/'))
        return QString();
    return path.mid(prefix.size());
}

} // namespace

// The folder is canonicalised once so that fileInside's prefix test compares canonical paths. A
// folder that does not exist gives an empty m_data, and every file lookup then fails.
SandboxShop::SandboxShop(const QString &dataFolder)
    : m_data(QFileInfo(dataFolder).canonicalFilePath()), m_members(std::make_unique<SandboxMembers>(m_data)),
      m_home(std::make_unique<SandboxHome>(m_data, QDateTime::currentSecsSinceEpoch()))
{
}

// Every request comes through here: the image host, the mobile web site, then the API.
SandboxReply SandboxShop::answer(const SandboxRequest &request, qint64 now)
{
    // Refused image and page paths return 400 here and never reach the API chain.
    if (const QString image = under(request.path, QLatin1String("/images")); !image.isNull()) {
        const QString relative = relativePath(image);
        return relative.isEmpty() ? textReply(400, QStringLiteral("refused path")) : answerImage(relative);
    }
    // The mobile web site: "/m/a/b" is DIR/web/a/b.html, "/m/site.css" DIR/web/site.css.
    if (const QString page = under(request.path, QLatin1String("/m")); !page.isNull()) {
        const QString relative = relativePath(page);
        return relative.isEmpty() ? textReply(400, QStringLiteral("refused path")) : answerFile(webFile(relative));
    }
    // API paths get the same segment check, so "/a/../b" or "/" is answered with 400 before
    // members or the clock see it.
    if (relativePath(request.path).isEmpty())
        return textReply(400, QStringLiteral("refused path"));
    return answerApi(request, now);
}

SandboxReply SandboxShop::answerApi(const SandboxRequest &request, qint64 now)
{
    const QString token = SandboxMembers::tokenOf(request.cookieHeader, request.query);
    // An upload is handled only when both the path matches and a picture was parsed. Otherwise the
    // same path continues down the chain.
    if (request.path == QLatin1String("/upload/headpic") && request.uploadedPicture)
        return jsonReply(m_members->upload(token, *request.uploadedPicture));
    // Order matters: members, then home, then files. A data file for a path that either in-memory
    // answerer handles is never served.
    if (const std::optional<QJsonObject> reply = m_members->answer(request.path, request.query, token, now))
        return jsonReply(*reply);
    if (const std::optional<QJsonObject> reply = m_home->answer(request.path, request.query, now))
        return jsonReply(*reply, "clock");
    return answerFile(apiFile(request.path, request.query));
}

SandboxReply SandboxShop::answerImage(const QString &relative) const
{
    // An uploaded picture under the same relative path takes precedence over a file in images/.
    const QByteArray uploaded = m_members->uploaded(relative);
    if (!uploaded.isEmpty())
        return {200, uploaded, contentTypeOf(relative), "memory"};
    return answerFile(imageFile(relative));
}

// The file, or 404 when there is none. JSON files are checked first, so a typo in the sample
// data shows up as a server error instead of a puzzling failure in the application.
SandboxReply SandboxShop::answerFile(const QString &file) const
{
    if (file.isEmpty())
        return textReply(404, QStringLiteral("no sandbox data for this path"));
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return textReply(404, QStringLiteral("unreadable sandbox data"));
    const QByteArray body = input.readAll();
    const QByteArray type = contentTypeOf(file);
    // With data folder "/d" and file "/d/api/goods/list.json", source is "api/goods/list.json".
    const QByteArray source = QDir(m_data).relativeFilePath(file).toUtf8();
    if (type.startsWith("application/json")) {
        QJsonParseError error;
        // The body is parsed only to validate it; the original bytes are sent unchanged.
        QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError) {
            SandboxReply refusal = textReply(500, QStringLiteral("sandbox data is not JSON: %1").arg(error.errorString()));
            // The 500 keeps the file's source so the faulty file can be found.
            refusal.source = source;
            return refusal;
        }
    }
    return {200, body, type, source};
}

SandboxShop::~SandboxShop() = default;

QString SandboxShop::fileInside(const QString &relative) const
{
    if (m_data.isEmpty() || relative.isEmpty())
        return QString();
    const QFileInfo info(m_data + QLatin1Char('/') + relative);
    // A symbolic link in the data may point anywhere; only what resolves inside it is served.
    const QString canonical = info.canonicalFilePath();
    // The trailing slash in the prefix test stops a sibling such as "/d-other/x" from passing for
    // the data folder "/d". Directories fail isFile.
    if (canonical.isEmpty() || !info.isFile() || !canonical.startsWith(m_data + QLatin1Char('/')))
        return QString();
    return canonical;
}

QString SandboxShop::apiFile(const QString &path, const QMap<QString, QString> &query) const
{
    const QString relative = relativePath(path);
    if (relative.isEmpty())
        return QString();
    // Key and value may hold only letters, digits and underscores, so neither can add a slash or a
    // dot to the file name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    // QMap iterates in key order, so the first key with an existing file wins. For ?b=2&a=1 with
    // both a-1.json and b-2.json present, api/<path>/a-1.json answers.
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        if (!plain.match(it.key()).hasMatch() || !plain.match(it.value()).hasMatch())
            continue;
        const QString variant =
            fileInside(QStringLiteral("api/%1/%2-%3.json").arg(relative, it.key(), it.value()));
        if (!variant.isEmpty())
            return variant;
    }
    // Without a matching variant, the plain file answers any query.
    return fileInside(QStringLiteral("api/%1.json").arg(relative));
}

QString SandboxShop::webFile(const QString &relativePathOfPage) const
{
    // webFile is public, so the path is checked again even when it has already passed answer().
    // For example, "/m/a" maps to web/a.html.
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
    // A refused path gives an empty result, and answerFile turns that into a 404.
    return relative.isEmpty() ? QString() : fileInside(QStringLiteral("images/") + relative);
}
