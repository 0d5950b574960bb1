/*
 * Reads one code from an 8-bit grey picture with ZXing. One shared table translates the caller's
 * format bits into ZXing's formats and maps the result's format back.
 */
#include "ZXingCodeReader.h"

#define ZX_USE_UTF8
#include <ReadBarcode.h>

namespace {

struct FormatPair
{
    CodeFormat ours;
    ZXing::BarcodeFormat theirs;
};

constexpr FormatPair formatPairs[] = {
    {CodeFormat::QRCode, ZXing::BarcodeFormat::QRCode},
    {CodeFormat::EAN13, ZXing::BarcodeFormat::EAN13},
    {CodeFormat::EAN8, ZXing::BarcodeFormat::EAN8},
    {CodeFormat::Code128, ZXing::BarcodeFormat::Code128},
};

} // namespace

std::optional<CodeReading> ZXingCodeReader::read(const QImage &greyPicture, int formats)
{
    if (greyPicture.isNull() || greyPicture.format() != QImage::Format_Grayscale8)
        return std::nullopt;
    ZXing::BarcodeFormats wanted;
    // Formats with the QRCode and EAN8 bits set ask ZXing for just those two; bits outside the
    // table are ignored.
    for (const FormatPair &pair : formatPairs)
        if (formats & int(pair.ours))
            wanted |= pair.theirs;
    if (wanted.empty())
        return std::nullopt; // ZXing would read every format it knows
    // The row stride is passed so that padded scan lines are read correctly.
    const ZXing::ImageView view(greyPicture.constBits(), greyPicture.width(), greyPicture.height(),
                                ZXing::ImageFormat::Lum, int(greyPicture.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(wanted));
    if (!result.isValid())
        return std::nullopt;
    // A result format outside the table gives no reading.
    for (const FormatPair &pair : formatPairs)
        if (pair.theirs == result.format())
            return CodeReading{pair.ours, QString::fromStdString(result.text())};
    return std::nullopt;
}
