#pragma once

#include "core/HttpExchange.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads one HTTP/1.1 answer from the bytes of its connection, in whatever pieces they arrive: the
// status line and headers (interim 1xx answers skipped), then a body framed by Content-Length, by
// chunks, or by the end of the connection. Knows nothing of sockets, so every answer a server
// could send is tried on it directly. Bounded: a head, a chunk-size line or a body beyond its
// limit is a failure, never a buffer that grows with what a server sends.
class HttpReplyReader
{
public:
    struct Limits
    {
        qsizetype maxHeadBytes = 64 * 1024; // the status line and headers; a chunked body's trailer
        qsizetype maxLineBytes = 1024;      // a chunk-size line
        qint64 maxBodyBytes = 32 * 1024 * 1024;
    };

    enum class State { Reading, Whole, Failed };

    explicit HttpReplyReader(const Limits &limits);
    HttpReplyReader() : HttpReplyReader(Limits()) {}

    // The next bytes from the connection; what is sent after a whole answer is not read.
    State read(QByteArrayView bytes);
    // The server closed the connection: an answer framed by the close is whole now, any other
    // one still short is cut.
    State closed();

    State state() const { return m_state; }
    // Whole: the answer. Failed: why, in error (and tooLarge when a limit of the body was passed).
    const HttpExchange::Reply &reply() const { return m_reply; }

private:
    enum class Body { Unknown, Length, Chunked, UntilClose };

    bool readHead();
    bool readBody();
    bool readChunks();
    bool appendBody(qint64 length);
    void fail(const QString &error);
    void failTooLarge();
    qsizetype available() const { return m_in.size() - m_at; }

    Limits m_limits;
    State m_state = State::Reading;
    HttpExchange::Reply m_reply;

    QByteArray m_in;   // what has come and is not read yet starts at m_at
    qsizetype m_at = 0;
    qsizetype m_headScanned = 0; // bytes past m_at known to hold no end of the head
    bool m_headRead = false;
    Body m_body = Body::Unknown;
    qint64 m_bodyLeft = 0;       // Length: bytes still to come; Chunked: of the current chunk
    bool m_chunkEnd = false;     // Chunked: the CRLF after a chunk's data is next
    bool m_chunkTrailer = false; // Chunked: past the last chunk, reading the trailer
    qint64 m_trailerBytes = 0;   // Chunked: of the trailer's fields so far, never above maxHeadBytes
};
