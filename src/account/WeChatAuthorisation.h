#pragma once

#include <QString>
#include <QVariantMap>

// One screen's WeChat sign-in request and the answer it waits for; every screen that asks WeChat
// for a sign-in holds one. Every request carries a fresh random state; an answer ("WeChat_logoin"
// with "code" and "state", read by ThirdLoginAnswer) counts only when it carries the state this
// screen sent last, and only once: a forged or replayed answer, or one meant for another screen,
// is not this screen's.
class WeChatAuthorisation
{
public:
    static QString scope() { return QStringLiteral("snsapi_userinfo"); }

    // Asks WeChat for a sign-in; false when the request could not be sent (then nothing waits).
    bool request();
    // The authorisation code of an answer that carries the state waited for, which is spent by
    // it; empty for any other answer, and for one without a code.
    QString take(const QVariantMap &answer);
    bool isWaiting() const { return !m_state.isEmpty(); }
    // The state of the request waited for (tests).
    QString state() const { return m_state; }

private:
    QString m_state;
};
