#include "member/MyViewController.h"

#include "core/StandInLabel.h"

MyViewController::MyViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的悦选坊"));
}

void MyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), title());
}
