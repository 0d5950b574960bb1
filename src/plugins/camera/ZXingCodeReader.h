#pragma once

#include "platform/ui/CameraPlugin.h"

#include <optional>

// Codes read from a grey picture by ZXing.
class ZXingCodeReader
{
public:
    static std::optional<CodeReading> read(const QImage &greyPicture, int formats);
};
