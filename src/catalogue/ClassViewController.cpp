#include "catalogue/ClassViewController.h"

#include "core/StandInLabel.h"

ClassViewController::ClassViewController(QObject *parent) : BaseViewController(parent)
{
}

void ClassViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), QStringLiteral("分类"));
}
