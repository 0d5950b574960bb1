#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <cstring>

// A picture drawn at build time and kept as its pixels, so that showing it costs neither parsing
// vectors nor a decoder (and no look for image plugins): the small named pictures are baked this
// way at one and two pixels per point. The layout is an 8-byte tag, then width, height and the
// pixel ratio in hundredths (little-endian 32-bit), then premultiplied ARGB32 pixels row by row,
// each a little-endian 32-bit word.
namespace BakedPicture {

inline constexpr char tag[8] = {'Z', 'O', 'V', 'P', 'I', 'X', '1', '\0'};
inline constexpr int headerSize = 8 + 3 * 4;
// Icons only: anything larger stays a vector picture.
inline constexpr int maxSide = 1024;

inline QByteArray encode(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() > maxSide || image.height() > maxSide)
        return {};
    QByteArray out(headerSize + qsizetype(image.width()) * image.height() * 4, Qt::Uninitialized);
    char *p = out.data();
    std::memcpy(p, tag, sizeof tag);
    qToLittleEndian<quint32>(quint32(image.width()), p + 8);
    qToLittleEndian<quint32>(quint32(image.height()), p + 12);
    qToLittleEndian<quint32>(quint32(qRound(image.devicePixelRatio() * 100)), p + 16);
    p += headerSize;
    for (int y = 0; y < image.height(); ++y, p += image.width() * 4)
        qToLittleEndian<quint32>(image.constScanLine(y), image.width(), p);
    return out;
}

// A null image for anything that is not a whole baked picture.
inline QImage decode(const QByteArray &data)
{
    if (data.size() < headerSize || std::memcmp(data.constData(), tag, sizeof tag) != 0)
        return {};
    const char *p = data.constData();
    const quint32 width = qFromLittleEndian<quint32>(p + 8);
    const quint32 height = qFromLittleEndian<quint32>(p + 12);
    const quint32 ratio = qFromLittleEndian<quint32>(p + 16);
    if (width == 0 || height == 0 || width > quint32(maxSide) || height > quint32(maxSide) || ratio < 100
        || ratio > 400 || data.size() != headerSize + qsizetype(width) * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    p += headerSize;
    for (int y = 0; y < image.height(); ++y, p += width * 4)
        qFromLittleEndian<quint32>(p, width, image.scanLine(y));
    image.setDevicePixelRatio(ratio / 100.0);
    return image;
}

} // namespace BakedPicture
