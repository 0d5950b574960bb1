#include "member/VersionViewController.h"

#include "BuildConfig.h"
#include "core/BarButtonItem.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/ServerConfig.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QPushButton>

VersionViewController::VersionViewController(QObject *parent) : BaseViewController(parent)
{
    setTitle(QStringLiteral("版本更新"));
    setHidesBottomBarWhenPushed(true);
}

int VersionViewController::logoTop(int height)
{
    // Taller screens put the logo lower; a height must exceed each threshold, so 736 gives 160,
    // 667 gives 130, 568 gives 70 and 480 gives 60.
    if (height > 667)
        return 160;
    if (height > 568)
        return 130;
    if (height > 480)
        return 70;
    return 60;
}

void VersionViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    Background::fill(view(), Palette::background);
    QPushButton *back = BarButtonItem::back();
    connect(back, &QPushButton::clicked, this, &VersionViewController::backClick);
    setLeftBarButtonItem(back);

    const int W = Screen::width();
    auto *logo = new ImageView(view());
    const int top = logoTop(Screen::height());
    logo->setGeometry((W - 72) / 2, top, 72, 72);
    logo->setImageNamed(QStringLiteral("logo"));

    // Each line is a 15-high label of the given width, centred across the screen with its text
    // centred.
    auto centred = [this, W](int y, int width, int fontSize, const QString &text) {
        QLabel *label = MyControl::createLabelWithFrame(QRect((W - width) / 2, y, width, 15), fontSize, text,
                                                        Palette::secondaryText, view());
        label->setWordWrap(false);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    // The version line sits 15 below the logo's 72-high frame.
    m_versionLabel = centred(top + 72 + 15, 150, 14,
                             QStringLiteral("悦选坊V%1").arg(QString::fromLatin1(BuildConfig::appVersion)));
    // The three lines are placed from the height of the whole window, bar included.
    const int screenBottom = Screen::height();
    centred(screenBottom - 140 - 64, 250, 14, QStringLiteral("官方网站：%1").arg(ServerConfig::webSiteUrl().host()));
    const int registrationTop = screenBottom - 55 - 64;
    centred(registrationTop, 250, 11, QStringLiteral("ICP备案号：ICP备00000000号"));
    centred(registrationTop - 20, 150, 11, QStringLiteral("© 悦选坊 版权所有"));
}

void VersionViewController::backClick()
{
    // Outside a navigation controller the button does nothing.
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
