#include "core/WebViewController.h"

#include "core/StandInLabel.h"

WebViewController::WebViewController(QObject *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void WebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), m_urlstring);
}
