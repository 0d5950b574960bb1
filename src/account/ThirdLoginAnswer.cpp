/*
 * Reads the WeChat and Weibo answers out of a notification's user info. Each value goes through
 * one helper that accepts only strings and numbers, trims them and drops any over kMaxValueLength.
 * Each reader fills its struct first, then returns nothing when its required field came out empty.
 */
#include "account/ThirdLoginAnswer.h"

#include "core/StringExtension.h"

namespace {
// Longer values are no authorisation code or token of these services.
constexpr int kMaxValueLength = 1024;

QString text(const QVariantMap &userInfo, const QString &key)
{
    const QVariant value = userInfo.value(key);
    // A bool, list, map or null value reads as empty rather than being converted.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int
        && value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Double)
        return {};
    const QString read = StringExtension::stringUtils(value).trimmed();
    // The length is checked after trimming: 1024 characters pass, while 1025 read as empty and so
    // as absent.
    return read.size() > kMaxValueLength ? QString() : read;
}
} // namespace

namespace ThirdLoginAnswer {

std::optional<WeChat> readWeChat(const QVariantMap &userInfo)
{
    WeChat answer{text(userInfo, QStringLiteral("code")), text(userInfo, QStringLiteral("state"))};
    if (answer.code.isEmpty())
        return std::nullopt;
    return answer;
}

std::optional<Weibo> readWeibo(const QVariantMap &userInfo)
{
    Weibo answer{text(userInfo, QStringLiteral("code")), text(userInfo, QStringLiteral("uid"))};
    if (answer.accessToken.isEmpty())
        return std::nullopt;
    return answer;
}

} // namespace ThirdLoginAnswer
