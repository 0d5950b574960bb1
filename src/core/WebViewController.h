#pragma once

#include "core/BaseViewController.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/WebView.h"

#include <QPointer>


// A page shown by its full address with a fixed title: no token, no bridge, no share; a spinner
// while it loads. Offline it says so and loads nothing.
class WebViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit WebViewController(QObject *parent = nullptr);

    QString urlstring() const { return m_urlstring; }
    // The full address, set before the screen is shown.
    void setUrlstring(const QString &url) { m_urlstring = url; }

    WebView *webView() const { return m_webView; }
    ActivityIndicatorView *activityIndicator() const { return m_activity; }

    void backClick();

protected:
    void viewDidLoad() override;

private:
    QString m_urlstring;
    QPointer<WebView> m_webView;
    QPointer<ActivityIndicatorView> m_activity;
};
