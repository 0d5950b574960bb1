#pragma once

#include "platform/ui/NavigationController.h"

// The navigation controller of every tab and of the first-launch guide: an opaque bar in the
// shop's accent colour with a white back arrow, hidden for the screens that draw their own top.
class BaseNavController : public NavigationController, public NavigationControllerDelegate
{
    Q_OBJECT
public:
    explicit BaseNavController(ViewController *root = nullptr, QObject *parent = nullptr);

    void viewDidLoad() override;
    void willShowViewController(NavigationController *nav, ViewController *vc, bool animated) override;

    // Whether the bar hides for this screen: the home screen, the code scanner, the first-launch
    // guide and the crop screen of the image cropper, or a screen derived from one of them.
    static bool hidesBarFor(const ViewController *vc);
};
