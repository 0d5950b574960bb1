#include "home/NewHomeViewController.h"

#include "core/StandInLabel.h"

NewHomeViewController::NewHomeViewController(QObject *parent) : BaseViewController(parent)
{
}

void NewHomeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), QStringLiteral("首页"));
}
