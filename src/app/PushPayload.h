#pragma once

#include <QString>
#include <QVariantMap>

// What the application reads of a push: the route, its argument and the text to show.
// A push comes from outside: every field is read null-safe and a wrong type reads as empty.
struct PushPayload {
    QString type;
    QString parameter; // "params_value"
    QString alert;     // "aps"."alert", or its "body" when the alert is a dictionary

    static PushPayload read(const QVariantMap &payload);
};
