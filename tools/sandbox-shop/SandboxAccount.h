#pragma once

#include "SandboxMemberData.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The members themselves: registration, signing in (with a telephone or through another service),
// binding a telephone, passwords and the profile. Holds every member the server knows.
class SandboxAccount
{
public:
    // The requests open to everyone; nullopt for any other path. `member` is the one signed in,
    // if any.
    std::optional<QJsonObject> openAnswer(const QString &path, const QMap<QString, QString> &query,
                                          Sandbox::Member *member);
    // Whether the path is one of the signed-in member's account requests, answered by answer().
    static bool serves(const QString &path);
    QJsonObject answer(const QString &path, const QMap<QString, QString> &query, Sandbox::Member &member);

    Sandbox::Member &newMember(const QString &tel, const QString &password, const QString &token);
    Sandbox::Member *memberByToken(const QString &token);
    Sandbox::Member *memberByTel(const QString &tel);

private:
    QJsonObject verify(const QMap<QString, QString> &query, Sandbox::Member *member);
    QJsonObject registerMember(const QMap<QString, QString> &query);
    QJsonObject signIn(const QMap<QString, QString> &query);
    QJsonObject thirdParty(const QString &provider, const QMap<QString, QString> &query);
    QJsonObject bindTelephone(const QMap<QString, QString> &query, Sandbox::Member &member);
    QJsonObject resetPassword(const QMap<QString, QString> &query, Sandbox::Member *member);
    QJsonObject memberReply(const Sandbox::Member &member) const;
    QJsonObject profileReply(const Sandbox::Member &member) const;
    QJsonObject changeProfile(const QMap<QString, QString> &query, Sandbox::Member &member);

    QList<Sandbox::Member> m_members;
};
