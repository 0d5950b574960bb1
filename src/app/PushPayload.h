#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the application reads of a push: the route, its argument and the text to show.
// A push comes from outside: every field is read null-safe and a wrong type reads as empty.
struct PushPayload {
    QString type;
    QString parameter; // "params_value"
    QString alert;     // "aps"."alert", or its "body" when the alert is a dictionary

    static PushPayload read(const QVariantMap &payload);

    // The largest payload text taken: what the phone's push service carries at most.
    static constexpr qsizetype maxJsonSize = 4096;
    // The payload a push's JSON text holds (a push handed to the application from outside), or
    // none when the text is larger than maxJsonSize, not JSON or not a JSON object; `whyNot`
    // then says which, without the text itself.
    static std::optional<QVariantMap> fromJson(const QByteArray &json, QString *whyNot = nullptr);
};
