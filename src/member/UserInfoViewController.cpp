#include "member/UserInfoViewController.h"

#include "core/StandInLabel.h"

UserInfoViewController::UserInfoViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("个人资料"));
    setHidesBottomBarWhenPushed(true);
}

void UserInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), title());
}
