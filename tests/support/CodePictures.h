#pragma once

// Pictures of codes for the scanner's tests, drawn by ZXing's own writer, so the reading path is
// tested on real codes.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace TestSupport {

enum class CodeKind { QRCode, EAN13, EAN8, Code128, DataMatrix };

// The code carrying text, black on white, with a quiet zone, in a picture of size (a square one
// for QR codes and Data Matrix). Null when the writer refuses the text (a wrong EAN check digit).
QImage codePicture(CodeKind kind, const QString &text, const QSize &size);

// A camera frame: frameSize of light grey with picture placed with its top-left corner at `at`.
QImage frameWith(const QImage &picture, const QSize &frameSize, const QPoint &at);

} // namespace TestSupport
