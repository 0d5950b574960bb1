#include "platform/services/HandBackUrl.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace HandBackUrl {

namespace {
bool isSchemeText(const QString &scheme)
{
    // A letter followed by letters, digits, "+", "." or "-". An empty scheme does not match.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
    return shape.match(scheme).hasMatch();
}
} // namespace

std::optional<Fields> fields(const QUrl &url, const QString &scheme, const QString &host)
{
    // URLs whose encoded form is longer than maxLength are rejected before any other check.
    if (!isSchemeText(scheme) || !url.isValid() || url.toEncoded().size() > maxLength)
        return std::nullopt;
    if (url.scheme().compare(scheme, Qt::CaseInsensitive) != 0
        || url.host().compare(host, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Any user info, explicit port or fragment rejects the URL.
    if (!url.userInfo().isEmpty() || url.port() != -1 || url.hasFragment())
        return std::nullopt;
    const QString path = url.path();
    // Only an empty path or "/" is accepted, so "oauth/x" fails.
    if (!path.isEmpty() && path != QLatin1String("/"))
        return std::nullopt;

    Fields result;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        // An empty key or a repeated key rejects the whole URL. Example: "?ret=0&ret=1" gives
        // nullopt.
        if (key.isEmpty() || result.contains(key))
            return std::nullopt;
        result.insert(key, value);
    }
    return result;
}

std::optional<int> intField(const Fields &fields, const QString &key)
{
    // One to nine digits keeps toInt within int range (at most 999999999). A missing field reads
    // as empty and fails.
    static const QRegularExpression shape(QStringLiteral("^[-+]?[0-9]{1,9}$"));
    const QString text = fields.value(key);
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

QUrl make(const QString &scheme, const QString &host, const Fields &fields)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    url.setPath(QStringLiteral("/"));
    // Every byte outside the unreserved set is escaped, so a value may hold "&", "=" or "+".
    QStringList items;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        items << QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value()));
    url.setQuery(items.join('&'), QUrl::StrictMode);
    return url;
}

} // namespace HandBackUrl
