/*
 * Keeps one random state per WeChat sign-in request and spends it on the first answer that
 * matches. A failed send clears the state again, so isWaiting stays false.
 */
#include "account/WeChatAuthorisation.h"

#include "account/ThirdLoginAnswer.h"
#include "platform/services/Services.h"
#include "platform/services/WeChatClient.h"

#include <QRandomGenerator>

bool WeChatAuthorisation::request()
{
    // 128 bits from the system's generator: an answer cannot be made up to match.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString state;
    for (quint32 word : words)
        state += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    m_state = state;
    if (Services::weChat().sendAuthRequest(WeChatAuthRequest{scope(), m_state}))
        return true;
    m_state.clear();
    return false;
}

QString WeChatAuthorisation::take(const QVariantMap &answer)
{
    const std::optional<ThirdLoginAnswer::WeChat> read = ThirdLoginAnswer::readWeChat(answer);
    if (m_state.isEmpty() || !read || read->state != m_state)
        return {};
    // The state is cleared only on a match, so a mismatched answer leaves the request still
    // waiting.
    m_state.clear();
    return read->code;
}
