#pragma once

// The "ok" answers to a request whose "ok" carries nothing to read (an SMS code, a registration,
// a binding, a new password): each is the request done, whatever "msg" holds or lacks.

#include "support/FakeShopServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>

namespace TestSupport {

inline QList<QPair<const char *, FakeReply>> okWhateverItsMsg()
{
    return {
        {"null", FakeReply::envelope(QJsonValue())},
        {"missing", FakeReply::json(QJsonObject{{"status", "ok"}})},
        {"empty text", FakeReply::envelope(QString())},
        {"an object", FakeReply::envelope(QJsonObject{{"id", 1}})},
        {"a list", FakeReply::envelope(QJsonArray{1, 2})},
        {"a number", FakeReply::envelope(0)},
    };
}

} // namespace TestSupport
