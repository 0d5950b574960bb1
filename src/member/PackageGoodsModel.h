#pragma once

#include "cart/ConfirmInvoiceDetailModel.h"

// One goods line of a parcel of an order (also of a logistics reply): the same line as the
// order confirmation's.
using PackageGoodsModel = ConfirmInvoiceDetailModel;
