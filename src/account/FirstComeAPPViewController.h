#pragma once

#include "core/BaseViewController.h"

class QPushButton;

// The screen met before the tabs: for now the start screen with its "逛一逛" button, which lets
// the member into the shop without signing in.
class FirstComeAPPViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit FirstComeAPPViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void goStroll();
    QPushButton *strollButton() const { return m_stroll; }

private:
    QPushButton *m_stroll = nullptr;
};
