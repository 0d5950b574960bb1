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
    void setID(const QString &value) { m_ID = value; }
    QString type() const { return m_type; }
    void setType(const QString &value) { m_type = value; }
    QString level() const { return m_level; }
    void setLevel(const QString &value) { m_level = value; }
    QString levelname() const { return m_levelname; }
    void setLevelname(const QString &value) { m_levelname = value; }
    QString nickname() const { return m_nickname; }
    void setNickname(const QString &value) { m_nickname = value; }
    // A path relative to the image host.
    QString head() const { return m_head; }
    void setHead(const QString &value) { m_head = value; }
    // "male", "female", "unknow" or whatever other text the server sent.
    QString sex() const { return m_sex; }
    void setSex(const QString &value) { m_sex = value; }
    QString babysex() const { return m_babysex; }
    void setBabysex(const QString &value) { m_babysex = value; }
    QString babybirthday() const { return m_babybirthday; }
    void setBabybirthday(const QString &value) { m_babybirthday = value; }
    // Set only when the reply carried a "usertel" object (its "tel", possibly empty).
    std::optional<QString> usertel() const { return m_usertel; }
    void setUsertel(const std::optional<QString> &value) { m_usertel = value; }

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
