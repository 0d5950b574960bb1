#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

// Keeps the application to one instance per user profile. A start that finds a running
// instance hands it its URL arguments and push payloads (handOff) and exits; the first start
// listens and emits urlReceived and pushReceived for what a later start hands over.
//
// On the wire a message is a run of records, each a 32-bit big-endian byte count followed by
// that many bytes: one kind byte ('u' a URL, 'p' a push payload's JSON text) and the text in
// UTF-8. An empty record ends the message; the listener answers a whole message with one
// acknowledgement byte. A record of another kind is skipped; anything else on the socket is
// dropped.
//
// The socket is a Unix stream socket made directly with the system's calls, not through Qt
// Network, so that a start neither loads that module nor makes the temporary folder Qt's local
// server uses for the socket's permissions (the socket lies in the user's private runtime folder
// and is made readable and writable by its owner only); both sides refuse a peer of another user.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The most bytes one connection may send; beyond it the connection is dropped unread.
    static constexpr qint64 maxMessageSize = 64 * 1024;
    // A connection that sends no complete message within this time is dropped.
    static constexpr int connectionTimeoutMs = 5000;

    // Instances made with the same key meet; the key names the user's profile.
    explicit SingleInstance(const QString &key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The key of this profile: derived from its settings folder, so profiles with their own
    // XDG folders (and so each test) have their own instance.
    static QString defaultKey();
    // The path of the local socket the key leads to: in the user's private runtime folder when it
    // has one, else in the temporary folder.
    QString serverName() const;

    // Sends `urls` and `pushes` (JSON texts) to the running instance; true when it acknowledged
    // them (this start should then exit), false when no instance is running or it did not answer
    // within `timeoutMs`.
    bool handOff(const QStringList &urls, const QStringList &pushes = {}, int timeoutMs = 3000);

    // Starts listening, taking over a socket left by an instance that ended without cleaning
    // up; false when another instance already listens (or the socket cannot be made).
    bool listen();
    bool isListening() const;

    // The kind byte that starts each record.
    static constexpr char urlRecord = 'u';
    static constexpr char pushRecord = 'p';

    // The bytes of one message carrying `urls`, then `pushes`, as handOff sends it.
    static QByteArray encodeMessage(const QStringList &urls, const QStringList &pushes = {});

    // What the bytes a connection has sent so far amount to.
    struct DecodedMessage {
        enum class State {
            Incomplete, // no end yet (a record or its header cut short): wait for more bytes
            Complete,   // ended by the empty record; bytes after it are ignored
            Refused,    // beyond maxMessageSize, or a record says it is: drop the connection
        };
        State state = State::Incomplete;
        // The valid, absolute URLs of the records read, in order; a record that is not one is
        // skipped. Meant to be used only once the message is Complete.
        QList<QUrl> urls;
        // The text of the push records read, in order, unread: the receiver decides what a
        // payload is. Empty records and texts that are not UTF-8 are skipped.
        QList<QByteArray> pushes;
    };
    static DecodedMessage decodeMessage(const QByteArray &bytes);

signals:
    // A syntactically valid, absolute URL handed over by a later start.
    void urlReceived(const QUrl &url);
    // The JSON text of a push payload handed over by a later start, as it came.
    void pushReceived(const QByteArray &payload);
    // A later start handed over a message (perhaps without URLs): show the window.
    void activationRequested();

private:
    class Connection;
    struct Listener;

    void acceptConnections();
    void readFrom(Connection *connection);
    void drop(Connection *connection);

    static QString nameFor(const QString &key);

    // Worked out once: each start asks for it several times before the window is painted.
    QString m_serverName;
    std::unique_ptr<Listener> m_listener;
    // The connections of later starts whose message is not complete yet.
    std::vector<Connection *> m_connections;
};
