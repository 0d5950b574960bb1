#include "catalogue/ClassViewController.h"

#include "catalogue/GoodsListViewController.h"
#include "core/Palette.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

ClassViewController::ClassViewController(QObject *parent) : BaseViewController(parent)
{
}

void ClassViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Until the category tree is built, one entry leads to the whole catalogue's goods list.
    auto *all = new QPushButton(QStringLiteral("全部商品"), view());
    all->setObjectName(QStringLiteral("allGoodsButton"));
    all->setGeometry((Screen::width() - 200) / 2, 160, 200, 44);
    all->setCursor(Qt::PointingHandCursor);
    all->setStyleSheet(Palette::accentButtonStyleSheet(22));
    connect(all, &QPushButton::clicked, this, &ClassViewController::showAllGoods);
}

void ClassViewController::showAllGoods()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto *list = new GoodsListViewController;
    list->setSourceType(GoodsListQuery::SourceType::Category);
    list->setCategoryID(QStringLiteral("0"));
    nav->pushViewController(list, true);
}
