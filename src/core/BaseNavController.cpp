#include "core/BaseNavController.h"

#include "core/Palette.h"
#include "platform/ui/ImageView.h"

#include <QIcon>
#include <QPixmap>

BaseNavController::BaseNavController(ViewController *root, QObject *parent)
    : NavigationController(root, parent)
{
    // Already the delegate here, so a screen pushed before the view loads still sets the bar.
    setDelegate(this);
}

void BaseNavController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    view()->setAutoFillBackground(false);
    NavigationBar *bar = navigationBar();
    bar->setTranslucent(false);
    bar->setBarTintColor(Palette::accent);
    const QImage back = ImageView::imageNamed(QStringLiteral("back"), bar->devicePixelRatioF());
    if (!back.isNull()) {
        QToolButton *button = bar->backButton();
        button->setIcon(QIcon(QPixmap::fromImage(back)));
        button->setIconSize((QSizeF(back.size()) / back.devicePixelRatio()).toSize());
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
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
