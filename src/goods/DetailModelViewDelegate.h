#pragma once

#include "goods/AttrbuteFrameModel.h"
#include "goods/AttributeModel.h"

#include <optional>

// The owner of the variant sheet (the goods page): learns every value tap and quantity change,
// applies the variant rule and refills the sheet. Both operations are optional.
class DetailModelViewDelegate
{
public:
    virtual ~DetailModelViewDelegate() = default;
    // A value button was tapped; `defaultModel` is the value its row had selected when filled.
    virtual void selectedAttrbuteFrameModel(const AttrbuteFrameModel &model,
                                            const std::optional<AttributeModel> &defaultModel)
    {
        Q_UNUSED(model) Q_UNUSED(defaultModel)
    }
    // The quantity row changed the count.
    virtual void selectedGoodsNum(int goodsNum) { Q_UNUSED(goodsNum) }

protected:
    DetailModelViewDelegate() = default;
};
