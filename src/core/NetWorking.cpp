#include "core/NetWorking.h"

#include "core/ServerConfig.h"
#include "platform/foundation/CookieStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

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
    return QString::fromLatin1(type.trimmed()).toLower();
}

// A form-data parameter is a quoted string: quotes and line breaks in it would end the header.
QByteArray quotedFormValue(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

} // namespace

// What one request needs until its reply is handled.
struct NetWorking::Call
{
    QPointer<QObject> context;
    bool bound = false;     // a context was given: the blocks live only as long as it
    bool cancelled = false; // the context went away or cancelled it; the blocks are dropped
    bool tooLarge = false;
    QPointer<QNetworkReply> reply; // null until sent, and for an image that could not be encoded
    SuccessBlock success;
    FailureBlock failure;
    ProgressBlock progress;

    bool alive() const { return !cancelled && (!bound || context); }
};

NetWorking &NetWorking::defaultNetWorking()
{
    static NetWorking *shared = new NetWorking(QCoreApplication::instance());
    return *shared;
}

NetWorking::NetWorking(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_imageEncoder(encodeJpeg)
{
    CookieStore::shared().attachTo(*m_manager);
}

NetWorking::~NetWorking() = default;

QString NetWorking::apiAddress(const QString &path)
{
    return ServerConfig::join(ServerConfig::apiBaseUrl(), path).toString();
}

const QSet<QString> &NetWorking::acceptedContentTypes()
{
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
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    start(m_manager->get(request), makeCall(context, std::move(success), std::move(failure)),
          acceptedContentTypes(), false);
}

std::shared_ptr<NetWorking::Call> NetWorking::makeCall(QObject *context, SuccessBlock success, FailureBlock failure,
                                                       ProgressBlock progress)
{
    auto call = std::make_shared<Call>();
    call->context = context;
    call->bound = context != nullptr;
    call->success = std::move(success);
    call->failure = std::move(failure);
    call->progress = std::move(progress);
    m_calls.push_back(call);
    return call;
}

void NetWorking::finish(const std::shared_ptr<Call> &call)
{
    m_calls.erase(std::remove(m_calls.begin(), m_calls.end(), call), m_calls.end());
    // Blocks may capture a screen; they are released whatever happens to the request.
    call->progress = nullptr;
}

void NetWorking::start(QNetworkReply *reply, const std::shared_ptr<Call> &call, const QSet<QString> &acceptedTypes,
                       bool logFailure)
{
    call->reply = reply;
    if (call->context) {
        connect(call->context, &QObject::destroyed, reply, [call, reply] {
            call->cancelled = true;
            reply->abort();
        });
    }
    if (call->progress) {
        connect(reply, &QNetworkReply::uploadProgress, reply, [call](qint64 sent, qint64 total) {
            // A copy: the block may cancel its own request, which releases the stored one.
            const ProgressBlock progress = call->progress;
            if (progress && call->alive())
                progress(sent, total);
        });
    }
    const qint64 limit = m_maxReplyBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [call, reply, limit](qint64 received, qint64 total) {
        if (received > limit || total > limit) {
            call->tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, call, reply, acceptedTypes, logFailure, limit] {
        reply->deleteLater();
        finish(call);
        const SuccessBlock onSuccess = std::exchange(call->success, nullptr);
        const FailureBlock onFailure = std::exchange(call->failure, nullptr);
        if (!call->alive())
            return;

        QString error;
        QJsonValue value;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString type = mediaType(reply->rawHeader("Content-Type"));
        if (call->tooLarge) {
            error = QStringLiteral("reply larger than %1 bytes").arg(limit);
        } else if (reply->error() != QNetworkReply::NoError) {
            error = reply->errorString();
        } else if (status < 200 || status > 299) {
            error = QStringLiteral("HTTP status %1").arg(status);
        } else if (!acceptedTypes.contains(type)) {
            error = QStringLiteral("unacceptable content type \"%1\"").arg(type);
        } else {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
            if (parseError.error != QJsonParseError::NoError)
                error = QStringLiteral("reply is not JSON: %1").arg(parseError.errorString());
            else
                value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        }

        if (error.isEmpty()) {
            if (onSuccess)
                onSuccess(value);
            return;
        }
        if (onFailure)
            onFailure();
        if (logFailure)
            qWarning().noquote() << QStringLiteral("error:%1").arg(error);
    });
}

QUrl NetWorking::imageAddress(const QString &path, const QString &size) const
{
    if (path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QUrl(path);

    const QString suffix = size == QLatin1String("1")   ? QStringLiteral("thumb378_378")
                           : size == QLatin1String("2") ? QStringLiteral("thumb640_640")
                                                        : size;
    QString result;
    const QStringList nameAndExtension = path.split(QLatin1Char('.'));
    if (nameAndExtension.size() == 2) {
        const QStringList segments =
            (nameAndExtension[0] + suffix + QLatin1Char('.') + nameAndExtension[1]).split(QLatin1Char('/'));
        if (segments.size() == 3)
            result = segments[0] + QLatin1Char('/') + segments[1] + QLatin1String("/thumb/") + segments[2];
    }
    if (result.isEmpty())
        result = path;
    return ServerConfig::join(ServerConfig::imageBaseUrl(), QLatin1Char('/') + result);
}

void NetWorking::uploadingImage(const QImage &image, const QString &name, const QString &fileName,
                                const QString &mimeType, QObject *context, ProgressBlock progress,
                                SuccessBlock success, FailureBlock failure)
{
    QByteArray data = m_imageEncoder(image, fullQuality);
    if (data.size() > maxFullQualityBytes)
        data = m_imageEncoder(image, reducedQuality);
    const std::shared_ptr<Call> call = makeCall(context, std::move(success), std::move(failure), std::move(progress));
    if (data.isEmpty()) {
        // Reported like any other failure: later, on the main thread, and only to a living context
        // that has not cancelled it.
        QTimer::singleShot(0, this, [this, call] {
            finish(call);
            call->success = nullptr;
            const FailureBlock onFailure = std::exchange(call->failure, nullptr);
            if (!call->alive())
                return;
            if (onFailure)
                onFailure();
            qWarning().noquote() << QStringLiteral("error:the image could not be encoded");
        });
        return;
    }

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart appField;
    appField.setRawHeader("Content-Disposition", "form-data; name=\"APP\"");
    appField.setBody("1");
    form->append(appField);
    QHttpPart filePart;
    filePart.setRawHeader("Content-Disposition",
                          "form-data; name=" + quotedFormValue(name) + "; filename=" + quotedFormValue(fileName));
    filePart.setRawHeader("Content-Type", mimeType.toUtf8().replace('\r', ' ').replace('\n', ' '));
    filePart.setBody(data);
    form->append(filePart);

    QNetworkRequest request(ServerConfig::join(ServerConfig::uploadBaseUrl(), QStringLiteral("/upload/headpic")));
    request.setTransferTimeout(m_uploadTimeoutMs);
    QNetworkReply *reply = m_manager->post(request, form);
    form->setParent(reply);
    start(reply, call, acceptedUploadContentTypes(), true);
}

void NetWorking::cancel(const QObject *context)
{
    if (!context)
        return;
    // Aborting finishes a reply at once, which takes its call out of the list: pick them first.
    std::vector<std::shared_ptr<Call>> doomed;
    for (const std::shared_ptr<Call> &call : m_calls) {
        if (call->bound && call->context == context)
            doomed.push_back(call);
    }
    for (const std::shared_ptr<Call> &call : doomed) {
        call->cancelled = true;
        if (call->reply)
            call->reply->abort();
    }
}

void NetWorking::setImageEncoder(ImageEncoder encoder)
{
    m_imageEncoder = encoder ? std::move(encoder) : ImageEncoder(encodeJpeg);
}
