#pragma once

#include <QJsonValue>
#include <QString>

// The envelope of the shop's API replies: {"status": "ok" or a refusal, "msg": payload or reason}.
// Reading never fails: anything that is not an object with a "status" is a refusal without text.
struct ReplyEnvelope
{
    static ReplyEnvelope read(const QJsonValue &reply);

    bool ok = false;
    // The reply is an object whose "status" is text: anything else is no answer of the shop,
    // whatever its "msg" says, and is told as a failure, never with that "msg".
    bool wellFormed = false;
    QJsonValue msg;

    // msg as text for a toast: text as is, numbers in decimal, empty for anything else.
    QString message() const;
    // The same, or fallback where that is empty or blank: a refusal never shows an empty toast.
    QString message(const QString &fallback) const;
    // msg when it is text that is not blank, else empty: a number is a code for the app, not
    // words for the member.
    QString words() const;
    // The integer value of msg (codes such as 101 and 102), sent as a number or as text; 0 otherwise.
    int code() const;
};
