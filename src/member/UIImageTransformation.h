#pragma once

#include <QImage>
#include <QSize>

// The scaling of a head portrait before its upload.
namespace UIImageTransformation {

// The image scaled to cover size in both directions (aspect fill), centred, and cut to size.
// An image without width or height is returned as it is; one already of that size is drawn
// unchanged onto a canvas of that size.
QImage imageByScalingAndCroppingForSize(const QSize &size, const QImage &image);

} // namespace UIImageTransformation
