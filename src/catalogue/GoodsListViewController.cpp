#include "catalogue/GoodsListViewController.h"

#include "core/StandInLabel.h"

GoodsListViewController::GoodsListViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void GoodsListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QString input = m_sourceType == 4 ? m_manyGoodsIds : m_categoryID;
    StandInLabel::install(view(), QStringLiteral("商品列表 %1\n%2").arg(m_sourceType).arg(input));
}
