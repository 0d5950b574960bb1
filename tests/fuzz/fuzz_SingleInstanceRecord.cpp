// The bytes a later start sends on the single-instance socket: decoded as they come (raw bytes,
// every prefix of them), each push record read as the application reads it, and as lists of
// URLs and push texts that must come back unchanged through the encoder.
#include "app/PushPayload.h"
#include "platform/ui/SingleInstance.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using State = SingleInstance::DecodedMessage::State;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Raw bytes as one read, and cut short: a prefix of a message is never complete unless the
    // whole was complete by then, and never refused unless the whole is.
    const SingleInstance::DecodedMessage whole = SingleInstance::decodeMessage(bytes);
    for (const QUrl &url : whole.urls)
        check(url.isValid() && !url.scheme().isEmpty());
    // A push record's text is outside input: whatever it holds is read or refused, never a crash.
    for (const QByteArray &push : whole.pushes) {
        check(!push.isEmpty());
        QString whyNot;
        const std::optional<QVariantMap> payload = PushPayload::fromJson(push, &whyNot);
        check(payload.has_value() == whyNot.isEmpty());
        if (payload)
            (void)PushPayload::read(*payload);
    }
    const SingleInstance::DecodedMessage half = SingleInstance::decodeMessage(bytes.left(bytes.size() / 2));
    if (half.state == State::Complete)
        check(whole.state == State::Complete && half.urls == whole.urls && half.pushes == whole.pushes);
    if (half.state == State::Refused)
        check(whole.state == State::Refused);

    // The input as texts, one a line, sent both as URLs and as pushes: encoding then decoding
    // keeps every URL and every push text in order and every record apart, whatever they hold.
    const QStringList texts = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    const QByteArray message = SingleInstance::encodeMessage(texts, texts);
    const SingleInstance::DecodedMessage decoded = SingleInstance::decodeMessage(message);
    if (message.size() > SingleInstance::maxMessageSize) {
        check(decoded.state == State::Refused);
        return 0;
    }
    check(decoded.state == State::Complete);
    QList<QUrl> one;
    QList<QByteArray> pushes;
    for (const QString &text : texts) {
        one += SingleInstance::decodeMessage(SingleInstance::encodeMessage({text})).urls;
        if (!text.isEmpty())
            pushes << text.toUtf8();
    }
    check(decoded.urls == one);
    check(decoded.pushes == pushes);

    // URLs of the shop's own form come back exactly as they were written.
    QStringList own;
    for (const QString &text : texts)
        own << QStringLiteral("zovmarket://safepay/?result=") + QString::fromLatin1(text.toUtf8().toHex());
    const SingleInstance::DecodedMessage back = SingleInstance::decodeMessage(SingleInstance::encodeMessage(own));
    if (back.state == State::Complete) {
        check(back.urls.size() == own.size());
        for (qsizetype i = 0; i < own.size(); ++i)
            check(back.urls.at(i).toString() == own.at(i));
    }
    return 0;
}
