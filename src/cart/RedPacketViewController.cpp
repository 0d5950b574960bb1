#include "cart/RedPacketViewController.h"

#include "core/StandInLabel.h"

RedPacketViewController::RedPacketViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("红包"));
    setHidesBottomBarWhenPushed(true);
}

void RedPacketViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), title());
}
