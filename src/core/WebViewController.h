#pragma once

#include "core/BaseViewController.h"

// A page of the mobile web site shown by its full address, with a fixed title.
class WebViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit WebViewController(QObject *parent = nullptr);

    QString urlstring() const { return m_urlstring; }
    void setUrlstring(const QString &url) { m_urlstring = url; }

protected:
    void viewDidLoad() override;

private:
    QString m_urlstring;
};
