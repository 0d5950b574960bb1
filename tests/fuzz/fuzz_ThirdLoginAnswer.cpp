// What a WeChat or Weibo authorisation hands back, as the sign-in screen reads it from the
// notification's user info (the URL's fields, turned into values by the application delegate).
#include "FuzzReply.h"
#include "account/ThirdLoginAnswer.h"

#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    const QVariantMap userInfo = Json::object(parsed.value).toVariantMap();
    if (const auto weChat = ThirdLoginAnswer::readWeChat(userInfo))
        (void)(weChat->code.size() + weChat->state.size());
    if (const auto weibo = ThirdLoginAnswer::readWeibo(userInfo))
        (void)(weibo->accessToken.size() + weibo->uid.size());
    return 0;
}
