/*
 * Reads loosely typed JSON values into text, integers, doubles and booleans, giving a fallback
 * instead of failing. Three helpers do the numeric work: exactInteger recovers a JSON number that
 * is an exact 64-bit integer, finiteNumber turns numbers, booleans and numeric text into a finite
 * double, and wholeNumber tries the exact readings before it truncates that double. The public
 * readers are thin wrappers that pick a helper and apply the fallback; value walks dotted paths,
 * and parse accepts only documents that are an object or an array.
 */
#include "platform/foundation/Json.h"

#include <QJsonDocument>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <optional>

namespace {

// The exact integer a JSON number holds, when it holds one. Qt keeps integers that fit in 64 bits
// exactly, so a large id is not rounded through a double; two different defaults tell "is an
// integer" apart from "happens to equal the default".
std::optional<qint64> exactInteger(const QJsonValue &value)
{
    // NaN slips through toInteger's range check on this Qt, so rule out non-finite values first.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    // Example: 2.5 gives 0 with default 0 and 1 with default 1, so it is not an integer; 0 gives 0
    // both times, so it is one.
    const qint64 a = value.toInteger(0);
    if (a == value.toInteger(1))
        return a;
    return std::nullopt;
}

std::optional<double> finiteNumber(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d))
            return d;
        return std::nullopt;
    }
    case QJsonValue::Bool:
        // Booleans count as numbers, so integer, number and boolean all read true as 1.
        return value.toBool() ? 1.0 : 0.0;
    case QJsonValue::String: {
        // Trimmed so that " 42 " reads as 42.
        const QString text = value.toString().trimmed();
        bool ok = false;
        // QString::toDouble reads the C locale's form and takes "nan" and "inf" too.
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (value.isDouble()) {
        if (const auto exact = exactInteger(value))
            return exact;
    } else if (value.isString()) {
        // Ids beyond 2^53 come as text; read them exactly before falling back to a double.
        bool ok = false;
        // Example: "9007199254740993" is read exactly here, where a double would round it. Text
        // such as "3.0" or "1e3" fails this step and is read through the double below.
        const qint64 exact = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return exact;
    }
    const auto d = finiteNumber(value);
    if (!d)
        return std::nullopt;
    // Truncates toward zero: -2.7 gives -2 and "3.9" gives 3.
    const double whole = std::trunc(*d);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // -2^63 passes and fits; +2^63 and anything beyond either bound gives none.
    if (whole >= limit || whole < -limit)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

} // namespace

QString Json::string(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
        if (const auto exact = exactInteger(value))
            return QString::number(*exact);
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return {};
        // Shortest text that reads back to the same double, in plain notation: 0.1 stays "0.1".
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    default:
        return {};
    }
}

QString Json::string(const QJsonObject &object, const QString &key)
{
    return string(object.value(key));
}

int Json::integer(const QJsonValue &value, int fallback)
{
    return optionalInteger(value).value_or(fallback);
}

int Json::integer(const QJsonObject &object, const QString &key, int fallback)
{
    return integer(object.value(key), fallback);
}

std::optional<int> Json::optionalInteger(const QJsonValue &value)
{
    const auto n = wholeNumber(value);
    // Example: 3000000000 fits in 64 bits but not in int, so it gives none here and integer()
    // returns its fallback.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<int> Json::optionalInteger(const QJsonObject &object, const QString &key)
{
    return optionalInteger(object.value(key));
}

qint64 Json::integer64(const QJsonValue &value, qint64 fallback)
{
    return wholeNumber(value).value_or(fallback);
}

qint64 Json::integer64(const QJsonObject &object, const QString &key, qint64 fallback)
{
    return integer64(object.value(key), fallback);
}

double Json::number(const QJsonValue &value, double fallback)
{
    return finiteNumber(value).value_or(fallback);
}

double Json::number(const QJsonObject &object, const QString &key, double fallback)
{
    return number(object.value(key), fallback);
}

bool Json::boolean(const QJsonValue &value, bool fallback)
{
    if (value.isString()) {
        // Example: "  YES " becomes "yes" and reads true; text that is neither one of the words
        // nor a number, such as "maybe", falls through to the fallback.
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("no"))
            return false;
    }
    // Covers real numbers, booleans and numeric text: "0" is false and "2.5" is true.
    if (const auto d = finiteNumber(value))
        return *d != 0.0;
    return fallback;
}

bool Json::boolean(const QJsonObject &object, const QString &key, bool fallback)
{
    return boolean(object.value(key), fallback);
}

QJsonObject Json::object(const QJsonValue &value)
{
    return value.toObject(); // empty unless it is an object
}

QJsonObject Json::object(const QJsonObject &object, const QString &key)
{
    return object.value(key).toObject();
}

QJsonArray Json::array(const QJsonValue &value)
{
    return value.toArray(); // empty unless it is an array
}

QJsonArray Json::array(const QJsonObject &object, const QString &key)
{
    return object.value(key).toArray();
}

QJsonValue Json::value(const QJsonValue &root, const QString &path)
{
    QJsonValue current = root;
    if (path.isEmpty())
        return current;
    // Example: "list.0.name" takes the key list, then index 0 of that array, then the key name of
    // that element.
    for (const QString &segment : path.split(QLatin1Char('.'))) {
        // An empty segment, as in "a..b" or a path ending in a dot, makes the whole result
        // Undefined.
        if (segment.isEmpty())
            return QJsonValue(QJsonValue::Undefined);
        if (current.isObject()) {
            current = current.toObject().value(segment);
        } else if (current.isArray()) {
            bool ok = false;
            // A segment that is not a non-negative integer, such as "-1" or "x", makes the array
            // step fail.
            const uint index = segment.toUInt(&ok);
            const QJsonArray array = current.toArray();
            if (!ok || index >= uint(array.size()))
                return QJsonValue(QJsonValue::Undefined);
            current = array.at(int(index));
        } else {
            return QJsonValue(QJsonValue::Undefined);
        }
    }
    return current;
}

QJsonValue Json::value(const QJsonObject &root, const QString &path)
{
    return value(QJsonValue(root), path);
}

Json::Parsed Json::parse(const QByteArray &data)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = data.startsWith(bom) ? data.mid(bom.size()) : data;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    Parsed result;
    if (error.error != QJsonParseError::NoError) {
        // The offset counts from the start of body, so after a skipped byte order mark it is three
        // less than the position in data.
        result.error = QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset);
    } else if (document.isObject()) {
        result.value = document.object();
    } else if (document.isArray()) {
        result.value = document.array();
    } else {
        // A document that parsed but is neither an object nor an array is reported as an error,
        // and value stays Undefined.
        result.error = QStringLiteral("not a JSON object or array");
    }
    return result;
}
