#pragma once

// The activity pop-up's picture in the home's tests: a red PNG on the static image host.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

namespace PopupPicture {

inline const QString path = QStringLiteral("pop/card.png");

inline QByteArray png()
{
    QImage image(10, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace PopupPicture
