#pragma once

#include "core/BaseViewController.h"

// A page of the shop's mobile web site, opened with its path and a type
// (0 an ordinary page, 1 the prize page after a payment).
class ZOVWebViewController : public BaseViewController
{
    Q_OBJECT
public:
    ZOVWebViewController(const QString &requestUrl, int webviewType, QObject *parent = nullptr);

    QString requestUrl() const { return m_requestUrl; }
    int webviewType() const { return m_webviewType; }

protected:
    void viewDidLoad() override;

private:
    QString m_requestUrl;
    int m_webviewType;
};
