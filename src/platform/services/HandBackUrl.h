#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

// Reading the URLs by which an outside application hands a result back. Such a URL is outside
// input: anything that is not exactly of the expected shape is refused as a whole.
namespace HandBackUrl {

// Longer hand-back URLs are refused unread.
inline constexpr int maxLength = 8192;

using Fields = QMap<QString, QString>;

// The query fields of `url` when its scheme is `scheme` (a client's own scheme, compared
// without case; an empty or malformed one matches nothing), its host is `host`, its path is
// empty or "/", and it has no user, port or fragment. A key given twice makes the URL refused.
std::optional<Fields> fields(const QUrl &url, const QString &scheme, const QString &host);

// The whole decimal integer in `fields[key]`, optional sign; nullopt when missing or not one.
std::optional<int> intField(const Fields &fields, const QString &key);

// The URL `scheme://host/?key=value...` with the fields encoded; the writer's side of fields().
QUrl make(const QString &scheme, const QString &host, const Fields &fields);

} // namespace HandBackUrl
