#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

// One HTTP/1.1 request, sent exactly once on a connection of its own, its answer handed back on the
// thread of a receiver object. Qt's network access manager sends a request again by itself when
// the connection drops before the answer; the shop's server changes data on plain GETs, so no
// request of ours may be repeated without the member asking. Runs on the event loop of the thread
// that makes it; the answer is read by HttpReplyReader.
class HttpExchange
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request
    {
        QByteArray method = "GET"; // "GET" or "POST"
        QUrl url;                  // http or https, encoded as it is to be sent
        Headers headers;
        QByteArray body; // POST only, sent with contentType
        QByteArray contentType;
        int timeoutMs = 15000;     // for the connection, and for each read and write
        // For the whole exchange, however the bytes trickle in; 0 for none. A server sending a
        // byte every few seconds never trips the idle time-out above.
        int deadlineMs = 0;
        qint64 maxReplyBytes = 32 * 1024 * 1024;
    };

    struct Reply
    {
        QString error; // empty when an answer came, whatever its status
        bool timedOut = false; // the error is a time-out: no byte for a while, or no whole answer in time
        bool tooLarge = false;
        int status = 0;
        Headers headers;
        QByteArray body;

        // The first value of that header (names compared without case), empty when missing.
        QByteArray header(const QByteArray &name) const;
        QList<QByteArray> headerValues(const QByteArray &name) const;
    };

    using Done = std::function<void(const Reply &)>;
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    // Starts the request at once. done runs once, from the event loop (never inside this
    // constructor), when the exchange is over, aborted or not; progress (a POST's body going out)
    // runs there too, never after abort(). Neither runs after the exchange or receiver is gone.
    HttpExchange(Request request, QObject *receiver, Progress progress, Done done);
    ~HttpExchange();
    HttpExchange(const HttpExchange &) = delete;
    HttpExchange &operator=(const HttpExchange &) = delete;

    // Drops the connection (or keeps the request from going out); done then reports "aborted".
    void abort();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
