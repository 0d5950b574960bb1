#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// One photo of a review line: the picture, its address on the server once uploaded, and how far
// its upload has gone.
struct ImageModel
{
    QImage image;
    // Empty until the upload host has stored the photo.
    QString imageUrl;
    qint64 sent = 0;
    qint64 total = 0;
    // Tells an upload's answer which photo it belongs to, whatever was deleted meanwhile.
    quint64 id = 0;

    // The upload's progress from 0 to 1 (1 once the address is known).
    qreal progress() const
    {
        if (!imageUrl.isEmpty())
            return 1;
        return total > 0 ? qBound<qreal>(0, qreal(sent) / qreal(total), 1) : 0;
    }
};
