#pragma once

// A tiny HTTP server on 127.0.0.1 for the image tests: each path answers with a set status, type
// and body, or drops the connection, or is held until released; it counts the requests per path.

#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackImageServer : public QObject
{
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "image/png";
        QByteArray body;
        bool drop = false; // close the connection without answering
        bool held = false; // answer only when release() is called
    };

    LoopbackImageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    static QByteArray png(int width, int height, QColor colour = Qt::red)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void setReply(const QString &path, const Reply &reply) { m_replies[path] = reply; }
    int hits(const QString &path) const { return m_hits.value(path); }
    // Held requests of `path` whose client closed the connection before they were answered.
    int abandoned(const QString &path) const { return m_abandoned.value(path); }

    // Answers every held request of `path`.
    void release(const QString &path)
    {
        m_replies[path].held = false;
        const QList<QPointer<QTcpSocket>> waiting = m_held.values(path);
        m_held.remove(path);
        for (const QPointer<QTcpSocket> &socket : waiting)
            if (socket)
                answer(socket, m_replies.value(path));
    }

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // A held request whose client hung up before the answer: the client gave up on it.
            for (auto it = m_held.begin(); it != m_held.end(); ++it) {
                if (it.value() == socket) {
                    ++m_abandoned[it.key()];
                    m_held.erase(it);
                    break;
                }
            }
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine() || socket->property("seen").toBool())
                return;
            socket->setProperty("seen", true);
            const QList<QByteArray> requestLine = socket->readLine().split(' ');
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
            ++m_hits[path];
            const Reply reply = m_replies.value(path, Reply{404, "text/plain", "not found"});
            if (reply.held)
                m_held.insert(path, socket);
            else
                answer(socket, reply);
        });
    }

    static void answer(QTcpSocket *socket, const Reply &reply)
    {
        if (!reply.drop) {
            socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: "
                          + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
                          + "\r\nConnection: close\r\n\r\n" + reply.body);
        }
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QString, Reply> m_replies;
    QMap<QString, int> m_hits;
    QMap<QString, int> m_abandoned;
    QMultiMap<QString, QPointer<QTcpSocket>> m_held;
};

Q_DECLARE_METATYPE(LoopbackImageServer::Reply)
