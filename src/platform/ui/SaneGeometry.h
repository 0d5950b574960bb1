#pragma once

#include "platform/ui/EdgeInsets.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <cmath>

// Lengths come from screens and servers: anything not finite or not positive is no length at all.
inline qreal saneLength(qreal value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

inline QSizeF saneSize(const QSizeF &size)
{
    return QSizeF(saneLength(size.width()), saneLength(size.height()));
}

inline EdgeInsets saneInsets(const EdgeInsets &inset)
{
    return EdgeInsets{saneLength(inset.top), saneLength(inset.left), saneLength(inset.bottom), saneLength(inset.right)};
}

// Snaps a frame to whole points, edge by edge, so neighbouring rows and tiles touch without
// gaps or overlaps.
inline QRect pixelRect(const QRectF &frame)
{
    const int x0 = qRound(frame.left()), y0 = qRound(frame.top());
    return QRect(x0, y0, qRound(frame.right()) - x0, qRound(frame.bottom()) - y0);
}
