// The profile editor's replies: the upload host's {"error", "path"} and the profile of
// "/member/user/profile" as the editor's rows show it.
#include "FuzzReply.h"
#include "member/HeadPortraitChanger.h"
#include "member/UserInfoViewController.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        const HeadPortraitChanger::UploadReply upload = HeadPortraitChanger::UploadReply::read(msg);
        if (upload.ok && upload.path.trimmed().isEmpty())
            __builtin_trap();
        const QJsonObject profile = UserInfoViewController::readProfile(msg);
        for (int section = -1; section <= 2; ++section)
            for (int row = -1; row <= 4; ++row)
                (void)UserInfoViewController::valueText(profile, section, row);
    }
    return 0;
}
