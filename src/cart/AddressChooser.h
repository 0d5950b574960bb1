#pragma once

class AddressModel;

// A screen that takes a delivery address chosen for it: the order confirmation, which opens the
// address list in its choosing mode (and the form from there) with itself as the screen to return
// to. The list and the form hand the chosen or newly saved address to it through this interface.
class AddressChooser
{
public:
    virtual ~AddressChooser() = default;
    virtual void chooseAddress(const AddressModel &address) = 0;
};
