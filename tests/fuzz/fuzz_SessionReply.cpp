// A sign-in reply's payload, the silent re-login's whole reply, and the member profile
// ("/member/user") read into the profile the member screens show.
#include "FuzzReply.h"
#include "core/MemberSession.h"
#include "core/UserCenter.h"
#include "core/UserInfoDTO.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    const QJsonObject object = Json::object(parsed.value);

    const MemberSession::ReLoginReply reLogin = MemberSession::readReLogin(parsed.value);
    if (reLogin.renewed)
        (void)reLogin.renewed->token.toUtf8();
    for (const QJsonObject &payload : {object, Json::object(object, QStringLiteral("msg"))}) {
        if (const auto signIn = MemberSession::readSignIn(payload))
            (void)(signIn->expire + 1.0);

        UserInfoDTO profile;
        profile.encodeFromDictionary(payload);
        (void)profile.sex();
        (void)profile.usertel();
        (void)UserCenter::defaultCenter().isBoundTel();
    }
    return 0;
}
