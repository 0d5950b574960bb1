#include "cart/CartViewController.h"

#include "core/StandInLabel.h"

CartViewController::CartViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("购物车"));
}

void CartViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), title());
}
