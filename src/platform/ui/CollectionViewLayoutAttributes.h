#pragma once

#include "platform/ui/IndexPath.h"

#include <QRectF>
#include <QString>

// Where an item, header or footer lies in the content.
struct CollectionViewLayoutAttributes
{
    IndexPath indexPath;
    QRectF frame;
    QString representedElementKind; // empty for items
    bool isValid() const { return indexPath.isValid(); }
};
