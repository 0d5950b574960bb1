/*
 * Crops a picture to a region, shrinks it, turns it grey, and hands it to the camera plugin's code
 * reader. The plugin's format is then translated into CodeReader::Format. A null picture, an empty
 * area, a missing plugin, no reading, empty text or an unmapped format each yield no code.
 */
#include "platform/ui/CodeReader.h"

#include "platform/ui/CameraPlugin.h"
#include "platform/ui/CameraPluginLoader.h"

namespace {

// Bit mask of the formats the plugin is asked to look for; these are the same four that formatOf
// maps.
constexpr int scannerFormats = int(CodeFormat::QRCode) | int(CodeFormat::EAN13) | int(CodeFormat::EAN8)
                               | int(CodeFormat::Code128);

std::optional<CodeReader::Format> formatOf(CodeFormat format)
{
    switch (format) {
    case CodeFormat::QRCode:
        return CodeReader::Format::QRCode;
    case CodeFormat::EAN13:
        return CodeReader::Format::EAN13;
    case CodeFormat::EAN8:
        return CodeReader::Format::EAN8;
    case CodeFormat::Code128:
        return CodeReader::Format::Code128;
    }
    // Reached for any other plugin format value; such a reading is then dropped.
    return std::nullopt;
}

} // namespace

std::optional<CodeReader::Code> CodeReader::read(const QImage &picture, const QRect &region)
{
    if (picture.isNull())
        return std::nullopt;
    // A region reaching outside the picture is clipped to it, and one lying wholly outside gives
    // an empty area.
    const QRect area = region.isNull() ? picture.rect() : region.intersected(picture.rect());
    if (area.isEmpty())
        return std::nullopt;
    CameraSupport *support = CameraPluginLoader::support();
    if (!support)
        return std::nullopt;
    QImage grey = picture.copy(area);
    // Example: a 1920x1080 crop becomes 1280x720, and a crop of 800x600 is left as it is.
    if (grey.width() > maxSide || grey.height() > maxSide)
        grey = grey.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    grey = std::move(grey).convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    const std::optional<CodeReading> reading = support->readCode(grey, scannerFormats);
    // Empty text counts as no reading, which keeps Code::text non-empty.
    if (!reading || reading->text.isEmpty())
        return std::nullopt;
    const std::optional<Format> format = formatOf(reading->format);
    if (!format)
        return std::nullopt;
    return Code{*format, reading->text};
}
