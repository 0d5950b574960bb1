#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What the sandbox keeps of each member between requests, and the reply forms and amounts that
// its members' parts (SandboxAccount, SandboxCart, SandboxOrders, SandboxMemberLists) share.
namespace Sandbox {

struct CartLine
{
    QString skuid;
    int num = 0;
};

struct Order
{
    QString id;
    QString status;
    qint64 created = 0;
    qint64 payDeadline = 0;
    bool payStarted = false; // a "/pay" was asked: the next look at the order finds it paid
    QString payType;
    QJsonObject address;
    QJsonArray parcels; // the reply's packageList, tracking kept in "express" and "expressinfo"
    qint64 price = 0, freight = 0, tax = 0, redpacket = 0; // fen
    QString bonusId;
};

struct Member
{
    QString id;
    QString tel;
    QString password;
    QString token;
    QJsonObject profile;
    QList<CartLine> cart;
    QList<QJsonObject> addresses;
    QList<QJsonObject> bonuses; // "status" 1 unused, 2 used, 3 expired
    QList<Order> orders;
    QStringList favourites; // goods ids, newest first
    QStringList history;    // goods ids, newest first
};

// The sample member every fresh server knows: telephone and password to sign in with, the token
// that sign-in answers, the code every verification accepts.
constexpr const char *sampleTelephone = "13800138000";
constexpr const char *samplePassword = "123456";
constexpr const char *sampleToken = "sandbox-token";
constexpr const char *verificationCode = "123456";

constexpr int payMinutes = 30;           // an unpaid order is cancelled after this
constexpr qint64 freeFreightFrom = 9900; // fen: orders from 99 yuan travel free
constexpr qint64 freight = 1000;

QJsonObject ok(const QJsonValue &msg);
QJsonObject fail(const QJsonValue &msg);
// The refusal of a member's request without a known token.
QJsonObject signedOut();
// "87.2" -> 8720; text that is no amount is 0.
qint64 fen(const QString &text);
qint64 fen(const QJsonValue &value);
// 8720 -> "87.2", 8900 -> "89": the shop writes amounts without trailing zeros.
QString yuan(qint64 amount);
QString text(const QJsonValue &value);
bool isMobile(const QString &tel);
QString statusName(const QString &status);
// The day of `now` and the serial: "20260101000001".
QString orderId(qint64 now, int serial);

} // namespace Sandbox
