#pragma once

#include "goods/AttrbuteFrameModel.h"
#include "goods/AttributeModel.h"

#include <optional>

// Told when a value button of an attribute row is tapped: the tapped value with its frame, and the
// value the row had selected when it was filled (none when it had none).
class DetailAttrbuteCellDelegate
{
public:
    virtual ~DetailAttrbuteCellDelegate() = default;
    virtual void selectedAttrbuteFrameModel(const AttrbuteFrameModel &model,
                                            const std::optional<AttributeModel> &defaultModel) = 0;
};
