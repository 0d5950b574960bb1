#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

// Reads the codes the shop's scanner knows from a picture: QR codes and the barcodes EAN-13,
// EAN-8 and Code 128, nothing else. The reading itself is the camera plugin's (see
// CameraPluginLoader); without it nothing is read. Any picture is accepted; one without such a
// code, or not a picture at all, reads as nothing.
class CodeReader
{
public:
    enum class Format { QRCode, EAN13, EAN8, Code128 };

    struct Code
    {
        Format format = Format::QRCode;
        QString text; // as the code carries it; never empty
    };

    // Pictures are shrunk to this many pixels on their longer side before reading, which bounds
    // the time a frame of any size takes.
    static constexpr int maxSide = 1280;

    // The first code found inside region of picture (the whole picture when region is null);
    // none when there is none there.
    static std::optional<Code> read(const QImage &picture, const QRect &region = {});
};
