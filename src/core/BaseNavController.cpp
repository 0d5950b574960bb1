#include "core/BaseNavController.h"

BaseNavController::BaseNavController(ViewController *root, QObject *parent)
    : NavigationController(root, parent)
{
}

void BaseNavController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    navigationBar()->setTranslucent(false);
    navigationBar()->setBarTintColor(QColor(255, 51, 102));
    setDelegate(this);
}

bool BaseNavController::hidesBarFor(const ViewController *vc)
{
    // Looked up by class name, so a build without one of these screens never matches it.
    static const char *const names[] = {"NewHomeViewController", "QRCodeViewController",
                                        "FirstComeAPPViewController", "ImageCropperViewController"};
    if (!vc)
        return false;
    for (const char *name : names)
        if (vc->inherits(name))
            return true;
    return false;
}

void BaseNavController::willShowViewController(NavigationController *nav, ViewController *vc, bool animated)
{
    nav->setNavigationBarHidden(hidesBarFor(vc), animated);
}
