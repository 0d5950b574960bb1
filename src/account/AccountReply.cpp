/*
 * Sorts one shop answer into accepted, refused or failed by means of ScreenLoad::read. It keeps
 * the refusal text, the accepted "msg" and, for a sign-in, the session's payload. Every early
 * return leaves the default Failed kind.
 */
#include "account/AccountReply.h"

#include "core/ScreenLoad.h"

#include <QJsonObject>

AccountReply AccountReply::read(const QJsonValue &reply, Carries carries)
{
    AccountReply answer;
    // A confirmation's "msg" may be of any type; a sign-in or a profile must bring an object, or
    // the reading is not accepted.
    const ScreenLoad::Reading reading =
        ScreenLoad::read(reply, carries == Carries::Nothing ? ScreenLoad::Payload::Any : ScreenLoad::Payload::Object);
    if (reading.kind == ScreenLoad::Reading::Refused) {
        answer.m_kind = Refused;
        answer.m_refusal = reading.text;
        return answer;
    }
    if (reading.kind != ScreenLoad::Reading::Accepted)
        return answer;
    switch (carries) {
    case Carries::SignIn:
        // A sign-in without a token the session can be built on is no sign-in.
        answer.m_signIn = MemberSession::readSignIn(reading.msg.toObject());
        // A sign-in whose payload cannot be read stays Failed even though the shop said "ok".
        if (!answer.m_signIn)
            return answer;
        break;
    case Carries::Profile:
    case Carries::Nothing:
        break;
    }
    answer.m_kind = Accepted;
    answer.m_msg = reading.msg;
    return answer;
}

QString AccountReply::message(const QString &refusalFallback) const
{
    if (m_kind == Refused)
        return m_refusal.isEmpty() ? refusalFallback : m_refusal;
    // Every kind other than Refused gets ScreenLoad's shared failure text.
    return ScreenLoad::failedRequestText();
}
