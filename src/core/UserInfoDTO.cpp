/*
 * Turns the member profile reply into the DTO's text fields, mapping placeholder and missing
 * values to fixed fallbacks. It also records on the shared UserCenter whether a telephone number
 * is bound.
 */
#include "core/UserInfoDTO.h"

#include "core/StringExtension.h"
#include "core/UserCenter.h"
#include "platform/foundation/Json.h"

namespace {
QString orWhenEmpty(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}
} // namespace

void UserInfoDTO::encodeFromDictionary(const QJsonObject &payload)
{
    m_ID = Json::string(payload, QStringLiteral("id"));
    m_type = Json::string(payload, QStringLiteral("type"));
    m_level = Json::string(payload, QStringLiteral("level"));
    m_levelname = Json::string(payload, QStringLiteral("levelname"));

    const QJsonValue usertel = payload.value(QLatin1String("usertel"));
    const QString tel = StringExtension::stringUtils(usertel.toObject().value(QLatin1String("tel")));
    // A telephone counts as bound only when "usertel" is an object whose "tel" reads as non-empty
    // text; {"tel":"(null)"} leaves it unbound.
    UserCenter::defaultCenter().setIsBoundTel(usertel.isObject() && !tel.isEmpty());

    // Read null-safe: "<null>" and "(null)" from the server are no nickname, no sex, no birthday.
    const QJsonObject profile = Json::object(payload, QStringLiteral("userprofile"));
    const auto text = [&profile](const char *key) {
        return StringExtension::stringUtils(profile.value(QLatin1String(key)));
    };
    m_nickname = text("nickname");
    m_head = text("head");
    const QString sex = text("sex");
    // The two sex texts map to "male" and "female"; empty text gives "unknow", and any other text
    // is kept as it is.
    m_sex = sex == QStringLiteral("男")   ? QStringLiteral("male")
            : sex == QStringLiteral("女") ? QStringLiteral("female")
                                           : orWhenEmpty(sex, QStringLiteral("unknow"));
    m_babysex = orWhenEmpty(text("babysex"), QStringLiteral("unknow"));
    m_babybirthday = orWhenEmpty(text("babybirthday"), QStringLiteral("0000-00-00"));

    // Set whenever "usertel" is an object, even with an empty tel, so usertel() can hold a value
    // while isBoundTel() is false.
    m_usertel = usertel.isObject() ? std::optional<QString>(tel) : std::nullopt;
}
