/*
 * Reads the server's reply envelope, its "status" and "msg", and gives msg back as display text,
 * as words or as a numeric code. read fills the fields once; message, words and code each
 * interpret msg without changing it.
 */
#include "core/ReplyEnvelope.h"

#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Truncates toward zero like an integer conversion of the value; 0 for what does not fit.
int integerOf(double value)
{
    if (!std::isfinite(value) || value >= double(std::numeric_limits<int>::max()) + 1.0
        || value <= double(std::numeric_limits<int>::min()) - 1.0)
        return 0;
    return int(value);
}

} // namespace

ReplyEnvelope ReplyEnvelope::read(const QJsonValue &reply)
{
    // A non-object reply, or one without "status", gives the default-constructed envelope.
    ReplyEnvelope envelope;
    if (!reply.isObject())
        return envelope;
    const QJsonObject object = reply.toObject();
    if (!object.contains(QLatin1String("status")))
        return envelope;
    // A non-string status is not well formed and never ok; only the exact text "ok" is ok.
    envelope.wellFormed = object.value(QLatin1String("status")).isString();
    envelope.ok = object.value(QLatin1String("status")).toString() == QLatin1String("ok");
    envelope.msg = object.value(QLatin1String("msg"));
    // A missing msg is stored as null, so later reads treat absent and null alike.
    if (envelope.msg.isUndefined())
        envelope.msg = QJsonValue();
    return envelope;
}

QString ReplyEnvelope::message() const
{
    if (msg.isString())
        return msg.toString();
    if (msg.isDouble()) {
        const double value = msg.toDouble();
        // Whole numbers below 1e15 print without a point, 42.0 giving "42"; others keep up to 15
        // significant digits.
        if (std::trunc(value) == value && std::abs(value) < 1e15)
            return QString::number(qint64(value));
        return QString::number(value, 'g', 15);
    }
    return QString();
}

QString ReplyEnvelope::message(const QString &fallback) const
{
    const QString text = message();
    return text.trimmed().isEmpty() ? fallback : text;
}

QString ReplyEnvelope::words() const
{
    // Only a string msg gives words; a numeric msg gives empty text here.
    const QString text = msg.toString();
    return text.trimmed().isEmpty() ? QString() : text;
}

int ReplyEnvelope::code() const
{
    if (msg.isDouble())
        return integerOf(msg.toDouble());
    if (msg.isString()) {
        bool ok = false;
        const QString text = msg.toString().trimmed();
        // Integer text reads directly; otherwise "12.7" reads as a double and truncates to 12, and
        // unreadable text gives 0.
        const int value = text.toInt(&ok);
        if (ok)
            return value;
        const double number = text.toDouble(&ok);
        return ok ? integerOf(number) : 0;
    }
    return 0;
}
