/*
 * Helpers that speak HTTP over a bare loopback TCP socket, sending request bytes unchanged and
 * returning the whole reply, so a test can check malformed paths and exact answers.
 */
#include "support/RawHttp.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

QByteArray RawHttp::exchange(int port, const QByteArray &request, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(timeoutMs))
        return "no connection";
    socket.write(request);
    QByteArray answer;
    // Each poll drains what has arrived so far, because the reply ends only when the server closes
    // the connection.
    const bool closed = QTest::qWaitFor([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, timeoutMs);
    if (!closed)
        return "still open";
    return answer + socket.readAll();
}

QByteArray RawHttp::get(int port, const QByteArray &target)
{
    return exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

int RawHttp::status(const QByteArray &answer)
{
    if (!answer.startsWith("HTTP/1."))
        return 0;
    // In "HTTP/1.1 200 OK" bytes 9 to 11 hold "200"; text that is not a number gives 0.
    return answer.mid(9, 3).toInt();
}
