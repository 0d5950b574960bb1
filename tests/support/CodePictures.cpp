/*
 * Maps the test's code kinds to ZXing formats, has ZXing's writer encode the text into a bit
 * matrix, and copies that matrix into an 8-bit grey picture: black for set modules, white for the
 * rest. frameWith then places such a picture on a grey canvas so it can serve as a camera frame.
 */
#include "support/CodePictures.h"

#include <QPainter>

#include <BitMatrix.h>
#include <CharacterSet.h>
#include <MultiFormatWriter.h>

#include <exception>

namespace TestSupport {

namespace {

ZXing::BarcodeFormat formatOf(CodeKind kind)
{
    switch (kind) {
    case CodeKind::QRCode:
        return ZXing::BarcodeFormat::QRCode;
    case CodeKind::EAN13:
        return ZXing::BarcodeFormat::EAN13;
    case CodeKind::EAN8:
        return ZXing::BarcodeFormat::EAN8;
    case CodeKind::Code128:
        return ZXing::BarcodeFormat::Code128;
    case CodeKind::DataMatrix:
        return ZXing::BarcodeFormat::DataMatrix;
    }
    // Reached only for a value outside the enum's five, since every case above returns.
    return ZXing::BarcodeFormat::None;
}

} // namespace

QImage codePicture(CodeKind kind, const QString &text, const QSize &size)
{
    ZXing::MultiFormatWriter writer(formatOf(kind));
    // A margin of 10 leaves a white quiet zone around the code.
    writer.setMargin(10);
    // Only QR codes get UTF-8; the other kinds keep the writer's default character set.
    if (kind == CodeKind::QRCode)
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    try {
        // The writer throws when it refuses the text, such as an EAN with a wrong check digit; the
        // catch below turns that into a null picture.
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), size.width(), size.height());
        QImage picture(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y) {
            uchar *line = picture.scanLine(y);
            for (int x = 0; x < matrix.width(); ++x)
                line[x] = matrix.get(x, y) ? 0 : 255;
        }
        return picture;
    } catch (const std::exception &) {
        // Callers test for a refused text with isNull().
        return {};
    }
}

QImage frameWith(const QImage &picture, const QSize &frameSize, const QPoint &at)
{
    QImage frame(frameSize, QImage::Format_RGB32);
    // The light grey differs from the code's white quiet zone, so the code's edge stays visible in
    // the frame.
    frame.fill(QColor(200, 200, 200));
    QPainter painter(&frame);
    painter.drawImage(at, picture);
    return frame;
}

} // namespace TestSupport
