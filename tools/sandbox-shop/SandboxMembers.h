#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

// The sandbox's members and what each keeps between requests, in memory only: sign-in and
// registration, the profile, the cart, addresses, red packets, orders, favourites and history.
// A member is known by the session token (the "token" cookie, or the "token" query key that the
// sign-in step sends before the cookie exists). Sample goods, areas and seeds are read from the
// data folder; everything a member changes is lost when the server stops.
class SandboxMembers
{
public:
    // The sample member every fresh server knows: telephone and password to sign in with, the
    // token that sign-in answers, the code every verification accepts.
    static constexpr const char *sampleTelephone = "13800138000";
    static constexpr const char *samplePassword = "123456";
    static constexpr const char *sampleToken = "sandbox-token";
    static constexpr const char *verificationCode = "123456";

    explicit SandboxMembers(const QString &dataFolder);

    // The reply to an API request, or nullopt when the path is not the members' to answer
    // (the data folder's file answers it). `now` is the time in seconds since the epoch.
    std::optional<QJsonObject> answer(const QString &path, const QMap<QString, QString> &query, const QString &token,
                                      qint64 now);
    // A head portrait upload: the reply of the upload host.
    QJsonObject upload(const QString &token, const QByteArray &picture);
    // A picture uploaded under images/<path>; empty when there is none.
    QByteArray uploaded(const QString &path) const;

    // The member's token, from a "Cookie" header, else from the query.
    static QString tokenOf(const QByteArray &cookieHeader, const QMap<QString, QString> &query);

private:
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
    struct CartLine
    {
        QString skuid;
        int num = 0;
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
    struct Goods
    {
        QJsonObject page; // the goods page's msg
        QJsonObject sku;
        QString group;     // "bonded" or "dutypaid"
        QString warehouse; // the warehouse's id
    };
    // The lines of one confirmation, and its sums in fen.
    struct Confirmation
    {
        QString group;
        QList<CartLine> lines;
        QJsonArray packageList;
        qint64 price = 0, freight = 0, tax = 0;
        bool discounted = false;
    };

    QJsonObject dispatch(const QString &path, const QMap<QString, QString> &query, Member *member, qint64 now,
                         bool &handled);

    // Sign-in and the account.
    QJsonObject verify(const QMap<QString, QString> &query, Member *member);
    QJsonObject registerMember(const QMap<QString, QString> &query);
    QJsonObject signIn(const QMap<QString, QString> &query);
    QJsonObject thirdParty(const QString &provider, const QMap<QString, QString> &query);
    QJsonObject bindTelephone(const QMap<QString, QString> &query, Member &member);
    QJsonObject resetPassword(const QMap<QString, QString> &query, Member *member);
    QJsonObject memberReply(const Member &member) const;
    QJsonObject profileReply(const Member &member) const;
    QJsonObject changeProfile(const QMap<QString, QString> &query, Member &member);

    // The cart and the orders.
    QJsonObject cartReply(const Member &member);
    QJsonObject updateCart(const QMap<QString, QString> &query, Member &member);
    std::optional<Confirmation> confirm(const QMap<QString, QString> &query, Member &member, QJsonObject &refusal);
    QJsonObject confirmationReply(const QMap<QString, QString> &query, Member &member);
    QJsonObject placeOrder(const QMap<QString, QString> &query, Member &member, qint64 now);
    QJsonObject orderJson(const Order &order, qint64 now) const;
    QJsonObject orderList(const QMap<QString, QString> &query, Member &member, qint64 now);
    QJsonObject orderAction(const QString &action, const QMap<QString, QString> &query, Member &member, qint64 now);
    QJsonObject express(const QMap<QString, QString> &query, Member &member, qint64 now);
    QJsonObject orderCounts(Member &member, qint64 now);
    QJsonObject pay(const QMap<QString, QString> &query, Member &member, qint64 now);
    Order *findOrder(Member &member, const QString &id);
    void settle(Member &member, qint64 now); // timed-out unpaid orders are cancelled

    // Addresses, red packets, favourites and history.
    QJsonObject saveAddress(const QMap<QString, QString> &query, Member &member);
    QJsonObject bonusReply(const Member &member) const;
    QJsonObject goodsEntries(const QStringList &ids);

    // Sample data.
    std::optional<Goods> goodsOfSku(const QString &skuid);
    QJsonObject goodsPage(const QString &goodsId);
    QJsonObject cartLineJson(const Goods &goods, int num) const;
    QJsonObject collectEntry(const QString &goodsId);
    QJsonObject readApi(const QString &relative) const;  // DIR/api/<relative>
    QJsonObject readData(const QString &relative) const; // DIR/<relative>
    void loadAreas();
    void seedSampleMember(qint64 now);
    Member &newMember(const QString &tel, const QString &password, const QString &token);
    Member *memberByToken(const QString &token);
    Member *memberByTel(const QString &tel);
    QString nextOrderId(qint64 now);

    mutable std::mutex m_mutex;
    QString m_data;
    QList<Member> m_members;
    QHash<QString, QJsonObject> m_goodsPages;    // goods id -> page (cache)
    QHash<QString, QString> m_areaParent;        // area id -> parent id
    QHash<QString, QString> m_areaName;          // area id -> name
    QStringList m_catalogueNames;                // every goods name, for the suggestions
    QHash<QString, QByteArray> m_uploads;        // path under images/ -> picture
    int m_serial = 0;
};
