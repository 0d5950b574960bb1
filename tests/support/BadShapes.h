#pragma once

// The answers a real shop server gives besides the one a screen expects, as rows of a test table:
// an HTTP error, a dropped connection, a time-out, an "ok" whose "msg" is null or of the wrong
// kind, a refusal without text and a "status" that is not text. A screen meets each of them with
// a failure text or its retry view: never a blank, an "empty" text, an empty toast or the words
// of a success.

#include "core/NetWorking.h"
#include "support/FakeShopServer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtTest/QTest>

namespace TestSupport {

// The time-out the table's screens run with, and how late the timed-out answer comes: late
// enough to miss it, short enough that no test waits for seconds.
inline constexpr int badShapeTimeoutMs = 400;
inline constexpr int badShapeLateMs = 1500;

struct BadShape
{
    const char *name;
    FakeReply reply;
    // Whether the member must see a refusal rather than a failure of the network or the data: a
    // refusal may show the screen's own fallback text instead of "网络或数据错误！".
    bool refusal = false;
};

// The seven shapes. wrongKind is an "ok" payload of the wrong kind for this request (a text where
// an object belongs, an object where a list does); goodMsg is the payload of a good answer, which
// the timed-out reply carries too late.
inline QList<BadShape> badShapes(const QJsonValue &wrongKind, const QJsonValue &goodMsg = QJsonObject())
{
    QJsonObject numberStatus;
    numberStatus.insert(QStringLiteral("status"), 1);
    numberStatus.insert(QStringLiteral("msg"), QStringLiteral("成功"));
    return {
        {"HTTP 500", FakeReply::text("<html>500</html>", "text/html", 500)},
        {"dropped connection", FakeReply::dropped()},
        {"timed out", FakeReply::envelope(goodMsg).withDelay(badShapeLateMs)},
        {"ok, null msg", FakeReply::envelope(QJsonValue())},
        {"ok, msg of the wrong kind", FakeReply::envelope(wrongKind)},
        {"refused, null msg", FakeReply::envelope(QJsonValue(), QStringLiteral("error")), true},
        {"status a number", FakeReply::json(numberStatus)},
    };
}

// Rows of one column "reply" (a FakeReply) named "<screen>: <shape>", for a table whose other
// columns the caller adds to each row through add(row).
template <typename AddColumns>
void addBadShapeRows(const QString &screen, const QJsonValue &wrongKind, AddColumns add,
                     const QJsonValue &goodMsg = QJsonObject())
{
    for (const BadShape &shape : badShapes(wrongKind, goodMsg)) {
        const QByteArray row = (screen + QStringLiteral(": ") + QLatin1String(shape.name)).toUtf8();
        add(QTest::newRow(row.constData()) << shape.reply, shape);
    }
}

// The shared network's time-out set short for a test's scope.
class ShortTimeout
{
public:
    explicit ShortTimeout(int ms = badShapeTimeoutMs)
        : m_was(NetWorking::defaultNetWorking().timeoutMs())
    {
        NetWorking::defaultNetWorking().setTimeoutMs(ms);
    }
    // Short only for a row whose answer comes late: the time-out is what that row is about. Every
    // other row keeps the usual one, so the good loads around its bad answer never race a short
    // time-out on a machine busy enough to answer them late.
    explicit ShortTimeout(const FakeReply &reply)
        : ShortTimeout(reply.delayMs > 0 ? badShapeTimeoutMs : NetWorking::defaultNetWorking().timeoutMs())
    {
    }
    ~ShortTimeout() { NetWorking::defaultNetWorking().setTimeoutMs(m_was); }
    ShortTimeout(const ShortTimeout &) = delete;
    ShortTimeout &operator=(const ShortTimeout &) = delete;

private:
    int m_was;
};

} // namespace TestSupport
