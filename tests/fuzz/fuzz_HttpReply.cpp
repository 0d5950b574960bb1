// The bytes a server sends back on a request's connection, then its close: read all at once, a
// byte at a time and in uneven pieces, with the limits of the application and with small ones.
// However the bytes are cut, the answer is the same; a whole answer has a final status and a body
// within its limit, a failed one says why and carries nothing else.
#include "core/HttpReplyReader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using State = HttpReplyReader::State;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Outcome
{
    State state;
    HttpExchange::Reply reply;
};

// The bytes in pieces of the sizes `next` gives (at least one byte each), then the close unless
// the answer was whole or failed before it.
template <typename Sizes>
Outcome readInPieces(const HttpReplyReader::Limits &limits, QByteArrayView bytes, Sizes next)
{
    HttpReplyReader reader(limits);
    qsizetype at = 0;
    State state = State::Reading;
    while (at < bytes.size() && state == State::Reading) {
        const qsizetype piece = std::min<qsizetype>(std::max<qsizetype>(1, next()), bytes.size() - at);
        state = reader.read(bytes.sliced(at, piece));
        at += piece;
    }
    // Nothing more is read once the answer is over, and the close changes nothing then.
    const State before = state;
    state = reader.closed();
    check(before == State::Reading || state == before);
    check(state != State::Reading);
    check(reader.read("more") == state);
    return {state, reader.reply()};
}

void checkSound(const Outcome &outcome, const HttpReplyReader::Limits &limits)
{
    const HttpExchange::Reply &reply = outcome.reply;
    if (outcome.state == State::Whole) {
        check(reply.error.isEmpty() && !reply.tooLarge);
        check(reply.status >= 200 && reply.status <= 999);
        check(reply.body.size() <= limits.maxBodyBytes);
        // The names and values as read: trimmed, every name before a colon.
        for (const auto &[name, value] : reply.headers) {
            check(!name.isEmpty() && name == name.trimmed() && value == value.trimmed());
            check(reply.headerValues(name).contains(reply.header(name)));
        }
    } else {
        check(!reply.error.isEmpty());
        check(reply.status == 0 && reply.headers.isEmpty() && reply.body.isEmpty());
    }
}

void checkSame(const Outcome &a, const Outcome &b)
{
    check(a.state == b.state);
    check(a.reply.error == b.reply.error && a.reply.tooLarge == b.reply.tooLarge);
    check(a.reply.status == b.reply.status && a.reply.headers == b.reply.headers && a.reply.body == b.reply.body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Cuts that depend on the bytes, so that each input is read the same way every time.
    quint32 seed = 2166136261u;
    for (const char c : bytes)
        seed = (seed ^ quint8(c)) * 16777619u;

    HttpReplyReader::Limits small;
    small.maxHeadBytes = 64;
    small.maxLineBytes = 8;
    small.maxBodyBytes = 48;
    for (const HttpReplyReader::Limits &limits : {HttpReplyReader::Limits(), small}) {
        const Outcome whole = readInPieces(limits, bytes, [&] { return bytes.size(); });
        checkSound(whole, limits);
        checkSame(whole, readInPieces(limits, bytes, [] { return 1; }));
        quint32 state = seed;
        checkSame(whole, readInPieces(limits, bytes, [&] {
                      state = state * 1103515245u + 12345u;
                      return qsizetype((state >> 16) % 23);
                  }));
    }
    return 0;
}
