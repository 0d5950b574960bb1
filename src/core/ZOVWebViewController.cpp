#include "core/ZOVWebViewController.h"

#include "core/StandInLabel.h"

ZOVWebViewController::ZOVWebViewController(const QString &requestUrl, int webviewType, QObject *parent)
    : BaseViewController(parent), m_requestUrl(requestUrl), m_webviewType(webviewType)
{
    setHidesBottomBarWhenPushed(true);
}

void ZOVWebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    StandInLabel::install(view(), m_requestUrl);
}
