#pragma once

#include "core/MemberSession.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// What the shop answered to one of the account's requests (a sign-in, a registration, a binding,
// an SMS code, a new password), and what the member is told when it did not go through. A sign-in
// or a profile is accepted only when it carries what the session is built on; a confirmation is
// done on any "ok", since nothing is read from it. A sign-in or profile "ok" without its payload,
// a "status" that is not text, anything that is not the shop's JSON and a failed request are
// failures ("网络或数据错误！", or the no-network text while the network is down), never a
// success and never the server's words. A refusal shows its text, or the action's fallback when
// it brings no text (a bare number or code is no text for the member).
class AccountReply
{
public:
    // What an accepted answer's "msg" must carry.
    enum class Carries {
        SignIn,  // a sign-in: an object with a usable "token"
        Profile, // the member's profile: an object
        Nothing, // a confirmation (a code sent, an account made or bound, a password set): "ok" alone
    };
    enum Kind { Accepted, Refused, Failed };

    static AccountReply read(const QJsonValue &reply, Carries carries);
    // The request itself failed: no answer, or not the shop's JSON.
    static AccountReply failed() { return {}; }

    Kind kind() const { return m_kind; }
    bool accepted() const { return m_kind == Accepted; }
    // An accepted sign-in's payload.
    const std::optional<MemberSession::SignIn> &signIn() const { return m_signIn; }
    // An accepted answer's "msg".
    const QJsonValue &msg() const { return m_msg; }
    // What the member is told of an answer that was not accepted: a refusal's own text, or
    // refusalFallback when it brings none that can be shown; the failure text for a failure.
    QString message(const QString &refusalFallback) const;

private:
    Kind m_kind = Failed;
    QJsonValue m_msg;
    QString m_refusal;
    std::optional<MemberSession::SignIn> m_signIn;
};
