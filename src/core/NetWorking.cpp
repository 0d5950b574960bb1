/*
 * Sends the app's HTTP requests, both GETs with query parameters and multipart image uploads, and
 * keeps each one as a shared Call in m_calls from makeCall until report. send adds the stored
 * cookies and starts an HttpExchange. When that exchange completes, its reply's Set-Cookie headers
 * are stored, the reply is interpreted as JSON and the result goes to report. report removes the
 * call from the list and runs the success or failure block only while the call is alive. A call
 * bound to a context is dropped when that context is destroyed or named in cancel(); dropping
 * clears its blocks and aborts its exchange. Image addresses are built from the configured image
 * base and must stay inside its folder.
 */
#include "core/NetWorking.h"

#include "core/ServerConfig.h"
#include "platform/foundation/NetworkModule.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// This is the default image encoder. It returns an empty array when saving fails, and
// uploadingImage reports that as a failure.
QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality))
        return QByteArray();
    return data;
}

// The media type alone: "text/json; charset=utf-8" is "text/json".
QString mediaType(const QByteArray &contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArray type = semicolon < 0 ? contentType : contentType.left(semicolon);
    // A header without ';' is used whole. The type is lower-cased so that "Application/JSON"
    // matches the accepted sets.
    return QString::fromLatin1(type.trimmed()).toLower();
}

QByteArray cookieHeader(const QUrl &url)
{
    NetworkStack *stack = NetworkModule::stack();
    // Without a network stack, no Cookie header is sent.
    return stack ? stack->cookieHeader(url) : QByteArray();
}

// The server's cookies go into the shared store with the same checks a browser makes.
void storeCookies(const HttpExchange::Reply &reply, const QUrl &url)
{
    const QList<QByteArray> values = reply.headerValues("Set-Cookie");
    if (values.isEmpty())
        return;
    // Without a network stack, the reply's cookies are dropped.
    if (NetworkStack *stack = NetworkModule::stack())
        stack->storeCookies(values, url);
}

// Why reply is a failure, or empty when it is a JSON answer (then in value).
QString interpret(const HttpExchange::Reply &reply, const QSet<QString> &acceptedTypes, QJsonValue &value)
{
    // The checks run in this order: transport error, status, content type, then parsing. A 404
    // whose body is valid JSON still fails as "HTTP status 404".
    if (!reply.error.isEmpty())
        return reply.error;
    if (reply.status < 200 || reply.status > 299)
        return QStringLiteral("HTTP status %1").arg(reply.status);
    const QString type = mediaType(reply.header("Content-Type"));
    if (!acceptedTypes.contains(type))
        return QStringLiteral("unacceptable content type \"%1\"").arg(type);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("reply is not JSON: %1").arg(parseError.errorString());
    // A top-level array stays an array; anything else is taken as an object.
    value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return QString();
}

bool isWebAddress(const QUrl &url)
{
    // The address needs the http or https scheme and a host, so a scheme-relative "//host/x" read
    // without a base fails.
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

int defaultPort(const QUrl &url)
{
    return url.scheme() == QLatin1String("https") ? 443 : 80;
}

// base's folder joined with relative (percent-encoded or not), or an invalid address when the
// result could lie outside that folder: "." and ".." segments, empty ones, backslashes, control
// characters, "?" and "#", also behind percent-encoding; a "%" still there after decoding (encoded
// twice) is refused as well.
QUrl underImageFolder(const QUrl &base, const QString &relative)
{
    // Decoding comes first, so "%2e%2e" is checked as ".." and "%3F" as "?". A twice-encoded
    // "%252e" decodes to "%2e", and its "%" is refused.
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(relative.toUtf8()));
    for (const QChar c : decoded) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char('\\') || c == QLatin1Char('%')
            || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return QUrl();
    }
    // A leading slash, a trailing slash or "a//b" produces an empty segment and is refused, which
    // is why callers strip one leading slash first.
    const QStringList segments = decoded.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return QUrl();
    }
    QUrl url = base;
    url.setQuery(QString());
    url.setFragment(QString());
    // The path is set from decoded segments in DecodedMode, so QUrl encodes it again itself.
    url.setPath(base.path() + QLatin1Char('/') + segments.join(QLatin1Char('/')), QUrl::DecodedMode);
    return url.isValid() ? url : QUrl();
}

// A form-data parameter is a quoted string: quotes and line breaks in it would end the header.
QByteArray quotedFormValue(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    // A name such as a"b becomes "a%22b", so the value cannot close its quotes or start a new
    // header line.
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

} // namespace

// What one request needs until its reply is handled.
struct NetWorking::Call
{
    // Numbers come from m_started, rise with each call and start at 1.
    quint64 number = 0;
    // The QPointer turns null as soon as the context is destroyed, so alive() is false even before
    // the destroyed handler has run.
    QPointer<QObject> context;
    bool bound = false;     // a context was given: the blocks live only as long as it
    bool cancelled = false; // the context went away or cancelled it; the blocks are dropped
    std::unique_ptr<HttpExchange> exchange; // null for an image that could not be encoded
    // Disconnected in finish, so destroying the context later does not touch a finished call.
    QMetaObject::Connection contextWatch;
    SuccessBlock success;
    FailureBlock failure;
    ProgressBlock progress;

    // An unbound call stays alive until it is cancelled; a bound one also needs its context to
    // exist.
    bool alive() const { return !cancelled && (!bound || context); }
};

NetWorking &NetWorking::defaultNetWorking()
{
    // Created once and parented to the application object, so it is deleted along with it.
    static NetWorking *shared = new NetWorking(QCoreApplication::instance());
    return *shared;
}

NetWorking::NetWorking(QObject *parent)
    : QObject(parent), m_imageEncoder(encodeJpeg)
{
}

NetWorking::~NetWorking()
{
    // Every exchange lets go at once; only then is each waited for.
    for (const std::shared_ptr<Call> &call : m_calls) {
        if (call->exchange)
            call->exchange->abort();
    }
    // Releasing the shared Calls makes the weak pointers held by pending callbacks fail to lock.
    m_calls.clear();
}

QString NetWorking::apiAddress(const QString &path)
{
    return ServerConfig::join(ServerConfig::apiBaseUrl(), path).toString();
}

const QSet<QString> &NetWorking::acceptedContentTypes()
{
    // Replies of any other type are failures. text/plain is accepted here but not for uploads.
    static const QSet<QString> types{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                     QStringLiteral("text/html"), QStringLiteral("text/xml"),
                                     QStringLiteral("text/plain")};
    return types;
}

const QSet<QString> &NetWorking::acceptedUploadContentTypes()
{
    static const QSet<QString> types{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                     QStringLiteral("text/html"), QStringLiteral("text/xml")};
    return types;
}

void NetWorking::requestAddress(const QString &address, const QVariantMap &parameters, QObject *context,
                                SuccessBlock success, FailureBlock failure)
{
    // Uses the instance's default timeout, m_timeoutMs.
    requestAddress(address, parameters, context, std::move(success), std::move(failure), m_timeoutMs);
}

void NetWorking::requestAddress(const QString &address, const QVariantMap &parameters, QObject *context,
                                SuccessBlock success, FailureBlock failure, int timeoutMs)
{
    // Any query already in the address is kept, and the parameters follow it after "&".
    // QVariantMap iterates by key, so the parameters go out sorted by key; for example, a value
    // "a+b&c" becomes "a%2Bb%26c".
    QUrl url(address);
    if (!parameters.isEmpty()) {
        // Every key and value fully percent-encoded: "+", "&", "=", "#" and "%" in a value must
        // reach the server as themselves, which QUrlQuery's own encoding does not guarantee.
        QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
            if (!query.isEmpty())
                query += '&';
            query += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value().toString());
        }
        // The text is already fully encoded. In StrictMode an invalid sequence makes the URL
        // invalid instead of being repaired.
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    HttpExchange::Request request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    // The deadline scales with the per-request timeout by the factor deadlineTimeouts.
    request.deadlineMs = deadlineTimeouts * timeoutMs;
    // Failures of ordinary requests are not logged; uploads pass true.
    send(makeCall(context, std::move(success), std::move(failure)), std::move(request), acceptedContentTypes(),
         false);
}

std::shared_ptr<NetWorking::Call> NetWorking::makeCall(QObject *context, SuccessBlock success, FailureBlock failure,
                                                       ProgressBlock progress)
{
    auto call = std::make_shared<Call>();
    call->number = ++m_started;
    call->context = context;
    call->bound = context != nullptr;
    call->success = std::move(success);
    call->failure = std::move(failure);
    call->progress = std::move(progress);
    if (context) {
        // The weak pointer keeps the connection from holding a finished call alive. The connection
        // is bound to this object, so it goes when NetWorking is destroyed.
        const std::weak_ptr<Call> weak = call;
        call->contextWatch = connect(context, &QObject::destroyed, this, [this, weak] {
            if (const std::shared_ptr<Call> doomed = weak.lock())
                drop(doomed);
        });
    }
    // Calls are appended in creation order and erased without reordering, so the front is always
    // the oldest listed, which oldestInFlight relies on.
    m_calls.push_back(call);
    return call;
}

quint64 NetWorking::oldestInFlight() const
{
    // With nothing listed, the answer is the next number to be issued, so every number issued so
    // far counts as older.
    return m_calls.empty() ? m_started + 1 : m_calls.front()->number;
}

void NetWorking::drop(const std::shared_ptr<Call> &call)
{
    // cancelled makes alive() false for unbound calls too, so a reply that still arrives reaches
    // no block.
    call->cancelled = true;
    // Blocks may capture a screen; they go now. The call itself stays listed until its exchange
    // has let go, so that destroying it never waits.
    call->success = nullptr;
    call->failure = nullptr;
    call->progress = nullptr;
    if (call->exchange)
        call->exchange->abort();
}

void NetWorking::finish(const std::shared_ptr<Call> &call)
{
    m_calls.erase(std::remove(m_calls.begin(), m_calls.end(), call), m_calls.end());
    disconnect(call->contextWatch);
    // Blocks may capture a screen; they are released whatever happens to the request.
    call->progress = nullptr;
}

void NetWorking::report(const std::shared_ptr<Call> &call, const QJsonValue &value, const QString &error,
                        bool logFailure, bool timedOut)
{
    // The call leaves the list before any block runs, so a block that starts or cancels requests
    // no longer sees it. The blocks are taken out with std::exchange, so each runs at most once
    // and is released when this returns, whether it ran or not.
    finish(call);
    const SuccessBlock onSuccess = std::exchange(call->success, nullptr);
    const FailureBlock onFailure = std::exchange(call->failure, nullptr);
    // A dropped or orphaned call reports nothing, not even a failure.
    if (!call->alive())
        return;
    if (error.isEmpty()) {
        if (onSuccess)
            onSuccess(value);
        return;
    }
    if (onFailure)
        onFailure(Failure{timedOut});
    if (logFailure)
        qWarning().noquote() << QStringLiteral("error:%1").arg(error);
}

void NetWorking::send(const std::shared_ptr<Call> &call, HttpExchange::Request request,
                      const QSet<QString> &acceptedTypes, bool logFailure)
{
    const QUrl url = request.url;
    // Cookies are read from the shared store when the request is sent; cookies stored after this
    // do not reach this request.
    const QByteArray cookies = cookieHeader(url);
    if (!cookies.isEmpty())
        request.headers.append({QByteArrayLiteral("Cookie"), cookies});
    // Every exchange carries this instance's reply size limit.
    request.maxReplyBytes = m_maxReplyBytes;

    const std::weak_ptr<Call> weak = call;
    HttpExchange::Progress progress;
    // The progress callback is built only when the call has a progress block.
    if (call->progress) {
        progress = [weak](qint64 sent, qint64 total) {
            const std::shared_ptr<Call> live = weak.lock();
            // A copy: the block may cancel its own request, which releases the stored one.
            const ProgressBlock block = live ? live->progress : nullptr;
            if (block && live->alive())
                block(sent, total);
        };
    }
    // Cookies are stored before interpret, so even a failed reply sets its cookies. The accepted
    // types are captured as a copy of the set.
    auto done = [this, weak, url, acceptedTypes, logFailure](const HttpExchange::Reply &reply) {
        const std::shared_ptr<Call> live = weak.lock();
        if (!live)
            return;
        storeCookies(reply, url);
        QJsonValue value;
        const QString error = interpret(reply, acceptedTypes, value);
        report(live, value, error, logFailure, reply.timedOut);
    };
    // The call owns the exchange, so the exchange lives as long as the call is kept.
    call->exchange = std::make_unique<HttpExchange>(std::move(request), this, std::move(progress), std::move(done));
}

QUrl NetWorking::imageAddress(const QString &path, const QString &size) const
{
    // For example, size "2" gives "thumb640_640", while "thumb100_100" is used as given.
    const QString suffix = size == QLatin1String("1")   ? QStringLiteral("thumb378_378")
                           : size == QLatin1String("2") ? QStringLiteral("thumb640_640")
                                                        : size;
    return imageHostAddress(path, &suffix);
}

QUrl NetWorking::originalImageAddress(const QString &path) const
{
    return imageHostAddress(path, nullptr);
}

QUrl NetWorking::imageHostAddress(const QString &path, const QString *thumbnailSuffix)
{
    const QUrl base = ServerConfig::imageBaseUrl();
    // Without a valid http or https image base, no image address exists and an empty QUrl is
    // returned.
    if (!isWebAddress(base))
        return QUrl();
    static const QRegularExpression withScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    // Both a scheme-relative "//..." and anything that starts with a scheme such as "https:" or
    // "data:" count as absolute.
    if (path.startsWith(QLatin1String("//")) || path.contains(withScheme)) {
        // Absolute: kept only when it names a picture under the image host's own folder.
        const QUrl given(path, QUrl::StrictMode);
        const QString folder = base.path(QUrl::FullyEncoded) + QLatin1Char('/');
        const QString givenPath = given.path(QUrl::FullyEncoded);
        // Scheme, host and effective port must match the base. The address may have no user info,
        // query or fragment, and its encoded path must start with the base folder followed by "/".
        if (!isWebAddress(given) || given.scheme() != base.scheme() || given.host() != base.host()
            || given.port(defaultPort(given)) != base.port(defaultPort(base)) || !given.userInfo().isEmpty()
            || given.hasQuery() || given.hasFragment() || !givenPath.startsWith(folder))
            return QUrl();
        // The rest of the path after the folder goes through the same checks as a relative path.
        return underImageFolder(base, givenPath.mid(folder.size()));
    }

    QString relative = path;
    // Only one leading slash is removed; "//" was handled above as absolute.
    if (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    if (!thumbnailSuffix)
        return underImageFolder(base, relative);
    // "goods/2015/a1.jpg" at size "1" is "goods/2015/thumb/a1thumb378_378.jpg"; other shapes stay.
    const QStringList nameAndExtension = relative.split(QLatin1Char('.'));
    // Only a path with exactly one dot and exactly two slashes changes. "goods/a1.jpg" or
    // "a.b.jpg" keep their original path, without the suffix.
    if (nameAndExtension.size() == 2) {
        const QStringList segments =
            (nameAndExtension[0] + *thumbnailSuffix + QLatin1Char('.') + nameAndExtension[1]).split(QLatin1Char('/'));
        if (segments.size() == 3)
            relative = segments[0] + QLatin1Char('/') + segments[1] + QLatin1String("/thumb/") + segments[2];
    }
    return underImageFolder(base, relative);
}

void NetWorking::uploadingImage(const QImage &image, const QString &name, const QString &fileName,
                                const QString &mimeType, QObject *context, ProgressBlock progress,
                                SuccessBlock success, FailureBlock failure)
{
    // If the encoded image is larger than maxFullQualityBytes, it is encoded again at
    // reducedQuality. The second result is used even if it is still larger.
    QByteArray data = m_imageEncoder(image, fullQuality);
    if (data.size() > maxFullQualityBytes)
        data = m_imageEncoder(image, reducedQuality);
    // The call is created even when encoding failed, so that the failure goes through report like
    // any other.
    const std::shared_ptr<Call> call = makeCall(context, std::move(success), std::move(failure), std::move(progress));
    if (data.isEmpty()) {
        // Reported like any other failure: later, on the main thread, and only to a living context
        // that has not cancelled it.
        QTimer::singleShot(0, this, [this, call] {
            report(call, QJsonValue(), QStringLiteral("the image could not be encoded"), true);
        });
        return;
    }

    // The boundary is two random 64-bit numbers in hex, which makes it unlikely to appear inside
    // the image bytes.
    const QByteArray boundary = "zov-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                                + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    QByteArray body;
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"APP\"\r\n\r\n1\r\n";
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quotedFormValue(name)
            + "; filename=" + quotedFormValue(fileName) + "\r\nContent-Type: "
            + mimeType.toUtf8().replace('\r', ' ').replace('\n', ' ') + "\r\n\r\n";
    // The closing boundary ends with "--", which closes the multipart body.
    body += data + "\r\n--" + boundary + "--\r\n";

    HttpExchange::Request request;
    request.method = "POST";
    request.url = ServerConfig::join(ServerConfig::uploadBaseUrl(), QStringLiteral("/upload/headpic"));
    request.body = body;
    request.contentType = "multipart/form-data; boundary=" + boundary;
    // Uploads use their own timeout, uploadTimeoutMs, and a deadline scaled by the same factor.
    request.timeoutMs = uploadTimeoutMs;
    request.deadlineMs = deadlineTimeouts * uploadTimeoutMs;
    send(call, std::move(request), acceptedUploadContentTypes(), true);
}

void NetWorking::cancel(const QObject *context)
{
    // A null context matches nothing, so unbound calls are never cancelled here.
    if (!context)
        return;
    for (const std::shared_ptr<Call> &call : m_calls) {
        // Already cancelled calls are skipped, so each is dropped only once.
        if (call->bound && call->context == context && !call->cancelled)
            drop(call);
    }
}

void NetWorking::setImageEncoder(ImageEncoder encoder)
{
    // A null encoder brings back encodeJpeg, so m_imageEncoder is never empty.
    m_imageEncoder = encoder ? std::move(encoder) : ImageEncoder(encodeJpeg);
}
