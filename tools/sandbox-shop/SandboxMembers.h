#pragma once

#include "SandboxAccount.h"
#include "SandboxCart.h"
#include "SandboxGoods.h"
#include "SandboxMemberLists.h"
#include "SandboxOrders.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <mutex>
#include <optional>

// The sandbox's members and what each keeps between requests, in memory only: sign-in and
// registration, the profile, the cart, addresses, red packets, orders, favourites and history,
// each served by a part of its own (SandboxAccount, SandboxCart, SandboxOrders,
// SandboxMemberLists). A member is known by the session token (the "token" cookie, or the "token"
// query key that the sign-in step sends before the cookie exists). Sample goods, areas and seeds
// are read from the data folder; everything a member changes is lost when the server stops.
class SandboxMembers
{
public:
    // The sample member every fresh server knows: telephone and password to sign in with, the
    // token that sign-in answers, the code every verification accepts.
    static constexpr const char *sampleTelephone = Sandbox::sampleTelephone;
    static constexpr const char *samplePassword = Sandbox::samplePassword;
    static constexpr const char *sampleToken = Sandbox::sampleToken;
    static constexpr const char *verificationCode = Sandbox::verificationCode;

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
    std::optional<QJsonObject> dispatch(const QString &path, const QMap<QString, QString> &query,
                                        Sandbox::Member *member, qint64 now);
    void seedSampleMember(qint64 now);

    mutable std::mutex m_mutex;
    int m_serial = 0; // numbers orders, addresses and uploads
    SandboxGoods m_goods;
    SandboxAccount m_account;
    SandboxCart m_cart;
    SandboxOrders m_orders;
    SandboxMemberLists m_lists;
    QHash<QString, QByteArray> m_uploads; // path under images/ -> picture
};
