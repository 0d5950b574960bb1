#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The signed-in member's profile, as the member centre's "/member/user" reply gives it. Every field
// is text, whatever JSON type the server sent it as.
class UserInfoDTO
{
public:
    // Fills every field from the payload of "/member/user" and sets UserCenter's isBoundTel.
    // Anything missing, null or of the wrong shape takes the field's empty form ("unknow",
    // "0000-00-00" or unset where the profile screens expect those); nothing in it can fail.
    void encodeFromDictionary(const QJsonObject &payload);

    QString ID() const { return m_ID; }
    QString type() const { return m_type; }
    QString level() const { return m_level; }
    QString levelname() const { return m_levelname; }
    QString nickname() const { return m_nickname; }
    void setNickname(const QString &value) { m_nickname = value; }
    // A path relative to the image host.
    QString head() const { return m_head; }
    void setHead(const QString &value) { m_head = value; }
    // "male", "female", "unknow" or whatever other text the server sent.
    QString sex() const { return m_sex; }
    QString babysex() const { return m_babysex; }
    QString babybirthday() const { return m_babybirthday; }
    // Set only when the reply carried a "usertel" object (its "tel", possibly empty).
    std::optional<QString> usertel() const { return m_usertel; }

private:
    QString m_ID;
    QString m_type;
    QString m_level;
    QString m_levelname;
    QString m_nickname;
    QString m_head;
    QString m_sex;
    QString m_babysex;
    QString m_babybirthday;
    std::optional<QString> m_usertel;
};
