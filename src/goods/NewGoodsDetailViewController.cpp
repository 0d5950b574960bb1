#include "goods/NewGoodsDetailViewController.h"

#include "core/StandInLabel.h"

NewGoodsDetailViewController::NewGoodsDetailViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void NewGoodsDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), QStringLiteral("商品 %1").arg(m_goodsID));
}
