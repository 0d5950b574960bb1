#pragma once

#include "cart/AddressChooser.h"
#include "cart/AddressModel.h"
#include "core/BaseViewController.h"

#include <QList>

// The order confirmation as the address screens see it: a screen that records what it was handed.
class ChooserScreen : public BaseViewController, public AddressChooser
{
public:
    void chooseAddress(const AddressModel &address) override { chosen << address; }
    QList<AddressModel> chosen;
};
