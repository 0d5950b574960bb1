#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace TestSupport {
// JSON written with single quotes, so fixtures in test tables stay readable. A fixture that
// does not parse is a fault of the test, not of the code under test: it stops the run.
inline QJsonValue json(const QString &text)
{
    QByteArray body = text.toUtf8();
    body.replace('\'', '"');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad JSON in the test: %s", qPrintable(text));
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}
} // namespace TestSupport
