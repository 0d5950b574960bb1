#pragma once

#include "core/BaseViewController.h"

class QLabel;

// The version page: the logo, the application's name with its version and the site's lines.
class VersionViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit VersionViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void backClick();

    // The logo's top for a screen `height` points high.
    static int logoTop(int height);

    QLabel *versionLabel() const { return m_versionLabel; }

private:
    QLabel *m_versionLabel = nullptr;
};
