#include "core/HttpReplyReader.h"

#include <QList>

#include <algorithm>

HttpReplyReader::HttpReplyReader(const Limits &limits) : m_limits(limits) {}

HttpReplyReader::State HttpReplyReader::read(QByteArrayView bytes)
{
    if (m_state != State::Reading)
        return m_state;
    // What was read goes at once per piece, not once per chunk, so many small chunks in a large
    // piece cost no more than one large one.
    if (m_at > 0) {
        m_in.remove(0, m_at);
        m_at = 0;
    }
    // With nothing left over from before, the piece is read where it lies, so a body of megabytes
    // is copied once, into the reply; only what is left of the piece unread is kept, as a copy,
    // since the piece is the caller's.
    const bool inPlace = m_in.isEmpty();
    if (inPlace)
        m_in = QByteArray::fromRawData(bytes.data(), bytes.size());
    else
        m_in.append(bytes);
    if ((m_headRead || readHead()) && m_state == State::Reading && readBody())
        m_state = State::Whole;
    if (inPlace) {
        m_in = m_state == State::Reading ? QByteArray(m_in.constData() + m_at, available()) : QByteArray();
        m_at = 0;
    }
    return m_state;
}

HttpReplyReader::State HttpReplyReader::closed()
{
    if (m_state != State::Reading)
        return m_state;
    if (m_headRead && m_body == Body::UntilClose)
        m_state = State::Whole;
    else
        fail(m_headRead ? QStringLiteral("connection closed before the whole reply")
                        : QStringLiteral("connection closed before any reply"));
    return m_state;
}

bool HttpReplyReader::readHead()
{
    for (;;) {
        // The same limit however the head comes in: whole, or still waiting for its end, which
        // may already have begun in the last three bytes.
        const qsizetype end = m_in.indexOf("\r\n\r\n", m_at + m_headScanned);
        if (end < 0 ? available() > m_limits.maxHeadBytes + 3 : end - m_at > m_limits.maxHeadBytes) {
            fail(QStringLiteral("reply head too large"));
            return false;
        }
        if (end < 0) {
            m_headScanned = std::max<qsizetype>(0, available() - 3);
            return false;
        }
        const QList<QByteArray> lines = m_in.mid(m_at, end - m_at).split('\n');
        m_at = end + 4;
        m_headScanned = 0;
        const QList<QByteArray> status = lines.first().trimmed().split(' ');
        bool numeric = false;
        const int code = status.value(1).toInt(&numeric);
        if (!status.first().startsWith("HTTP/1.") || !numeric || code < 100 || code > 999) {
            fail(QStringLiteral("not an HTTP reply"));
            return false;
        }
        if (code < 200)
            continue; // an interim answer; the real one follows
        m_reply.status = code;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                m_reply.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        break;
    }
    m_headRead = true;
    // Chunks frame the body when "chunked" is the last coding; any other coding leaves the body to
    // the close. A coding whose name merely holds the word ("xchunked") is not chunked, and empty
    // elements of the list ("chunked, ") are no codings.
    QList<QByteArray> codings;
    for (const QByteArray &header : m_reply.headerValues("Transfer-Encoding")) {
        for (const QByteArray &element : header.split(',')) {
            if (const QByteArray coding = element.trimmed().toLower(); !coding.isEmpty())
                codings.append(coding);
        }
    }
    const QByteArray lastCoding = codings.isEmpty() ? QByteArray() : codings.last();
    // Two different lengths leave the body's end unknown: the answer is refused, not read by either.
    const QList<QByteArray> lengths = m_reply.headerValues("Content-Length");
    const QByteArray length = lengths.isEmpty() ? QByteArray() : lengths.first();
    if (codings.isEmpty() && std::any_of(lengths.cbegin(), lengths.cend(), [&](const QByteArray &other) {
            return other != length;
        })) {
        fail(QStringLiteral("malformed Content-Length"));
        return false;
    }
    if (lastCoding == "chunked") {
        m_body = Body::Chunked;
    } else if (!codings.isEmpty()) {
        m_body = Body::UntilClose;
    } else if (!length.isEmpty()) {
        bool ok = false;
        m_bodyLeft = length.toLongLong(&ok);
        if (!ok || m_bodyLeft < 0) {
            fail(QStringLiteral("malformed Content-Length"));
            return false;
        }
        if (m_bodyLeft > m_limits.maxBodyBytes) {
            failTooLarge();
            return false;
        }
        m_body = Body::Length;
        // One buffer of the announced size (already within the limit) instead of one grown and copied
        // piece by piece: a reply of megabytes is copied once, and its buffer is made and freed the
        // same way each time rather than as the pieces happened to come.
        m_reply.body.reserve(qsizetype(m_bodyLeft));
    } else if (m_reply.status == 204 || m_reply.status == 304) {
        m_body = Body::Length;
        m_bodyLeft = 0;
    } else {
        m_body = Body::UntilClose;
    }
    return true;
}

// The next `length` bytes of what has come belong to the body.
bool HttpReplyReader::appendBody(qint64 length)
{
    if (length > m_limits.maxBodyBytes - m_reply.body.size()) {
        failTooLarge();
        return false;
    }
    m_reply.body.append(m_in.constData() + m_at, qsizetype(length));
    m_at += qsizetype(length);
    return true;
}

// True once the whole body is in.
bool HttpReplyReader::readBody()
{
    switch (m_body) {
    case Body::Unknown:
        return false;
    case Body::UntilClose:
        // Whole only when the server closes the connection.
        appendBody(available());
        return false;
    case Body::Length: {
        const qint64 take = std::min<qint64>(m_bodyLeft, available());
        if (!appendBody(take))
            return false;
        m_bodyLeft -= take;
        return m_bodyLeft == 0;
    }
    case Body::Chunked:
        return readChunks();
    }
    return false;
}

bool HttpReplyReader::readChunks()
{
    for (;;) {
        if (m_bodyLeft > 0) {
            const qint64 take = std::min<qint64>(m_bodyLeft, available());
            if (!appendBody(take))
                return false;
            m_bodyLeft -= take;
            if (m_bodyLeft > 0)
                return false;
            m_chunkEnd = true;
        }
        if (m_chunkEnd) {
            if (available() < 2)
                return false;
            if (m_in.at(m_at) != '\r' || m_in.at(m_at + 1) != '\n') {
                fail(QStringLiteral("malformed chunked reply"));
                return false;
            }
            m_at += 2;
            m_chunkEnd = false;
        }
        // A chunk-size line has its own limit; the trailer's fields together (their line ends not
        // counted) have the head's. Either holds however the line comes in: whole, or with its CR
        // already there.
        const qsizetype eol = m_in.indexOf("\r\n", m_at);
        const qint64 room = m_chunkTrailer ? m_limits.maxHeadBytes - m_trailerBytes : qint64(m_limits.maxLineBytes);
        if (eol < 0 ? available() > room + 1 : eol - m_at > room) {
            fail(QStringLiteral("malformed chunked reply"));
            return false;
        }
        if (eol < 0)
            return false;
        const QByteArray line = m_in.mid(m_at, eol - m_at);
        m_at = eol + 2;
        if (m_chunkTrailer) {
            if (line.isEmpty())
                return true; // the end of the trailer: the reply is whole
            m_trailerBytes += line.size();
            continue; // a trailer field, not kept
        }
        bool ok = false;
        const qint64 size = line.split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            fail(QStringLiteral("malformed chunked reply"));
            return false;
        }
        if (size == 0) {
            m_chunkTrailer = true;
            continue;
        }
        if (size > m_limits.maxBodyBytes) {
            failTooLarge();
            return false;
        }
        m_bodyLeft = size;
    }
}

void HttpReplyReader::fail(const QString &error)
{
    if (m_state != State::Reading)
        return;
    const bool tooLarge = m_reply.tooLarge;
    m_reply = HttpExchange::Reply();
    m_reply.tooLarge = tooLarge;
    m_reply.error = error;
    m_state = State::Failed;
    m_in.clear();
    m_at = 0;
}

void HttpReplyReader::failTooLarge()
{
    m_reply.tooLarge = true;
    fail(QStringLiteral("reply larger than %1 bytes").arg(m_limits.maxBodyBytes));
}
