#pragma once

#include "goods/AttributeModel.h"

#include <QRectF>

// One value button of the variant chooser: the value it stands for and its place in the row's
// button area, computed once per goods load by whoever lays the row out.
struct AttrbuteFrameModel
{
    AttributeModel attrModel;
    QRectF frame;
};
