#include "account/FirstComeAPPViewController.h"

#include "BuildConfig.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/NotificationNames.h"
#include "core/Palette.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Background.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <QPushButton>

FirstComeAPPViewController::FirstComeAPPViewController(QObject *parent) : BaseViewController(parent) {}

void FirstComeAPPViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (TabBarController *tabs = tabBarController())
        tabs->setTabBarHidden(true);
    // The guide comes once per version.
    if (AppConfig::isFirstComeIn())
        Config::currentConfig().setAppVersion(QString::fromLatin1(BuildConfig::appVersion));

    QWidget *v = view();
    Background::fill(v, Qt::white);

    const int w = Screen::width();
    const int h = Screen::height();
    m_stroll = new QPushButton(QStringLiteral("逛一逛"), v);
    m_stroll->setGeometry((w - 240) / 2, h - 200, 240, 50);
    m_stroll->setCursor(Qt::PointingHandCursor);
    m_stroll->setStyleSheet(Palette::accentButtonStyleSheet(25));
    connect(m_stroll, &QPushButton::clicked, this, &FirstComeAPPViewController::goStroll);
}

void FirstComeAPPViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (TabBarController *tabs = tabBarController())
        tabs->setTabBarHidden(true);
}

void FirstComeAPPViewController::goStroll()
{
    NotificationCenter::defaultCenter().postNotificationName(NotificationName::StarAPPToLogin);
}
