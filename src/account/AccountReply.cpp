#include "account/AccountReply.h"

#include "core/ReplyEnvelope.h"
#include "core/ScreenLoad.h"

#include <QJsonObject>

AccountReply AccountReply::read(const QJsonValue &reply, Carries carries)
{
    AccountReply answer;
    // Words are text, which the loads' reader takes for a wrong kind: its refusals and failures
    // stand, and an "ok" is looked at here.
    const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Object);
    if (reading.kind == ScreenLoad::Reading::Refused) {
        answer.m_kind = Refused;
        answer.m_refusal = reading.text;
        return answer;
    }
    switch (carries) {
    case Carries::SignIn:
        if (reading.kind != ScreenLoad::Reading::Accepted)
            return answer;
        // A sign-in without a token the session can be built on is no sign-in.
        answer.m_signIn = MemberSession::readSignIn(reading.msg.toObject());
        if (!answer.m_signIn)
            return answer;
        break;
    case Carries::Profile:
        if (reading.kind != ScreenLoad::Reading::Accepted)
            return answer;
        break;
    case Carries::Words: {
        const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
        if (!envelope.ok || !envelope.msg.isString() || envelope.msg.toString().trimmed().isEmpty())
            return answer;
        answer.m_kind = Accepted;
        answer.m_msg = envelope.msg;
        return answer;
    }
    }
    answer.m_kind = Accepted;
    answer.m_msg = reading.msg;
    return answer;
}

QString AccountReply::message(const QString &refusalFallback) const
{
    if (m_kind == Refused)
        return m_refusal.trimmed().isEmpty() ? refusalFallback : m_refusal;
    return ScreenLoad::failedRequestText();
}
