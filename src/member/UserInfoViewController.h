#pragma once

#include "core/BaseViewController.h"

class UserInfoViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit UserInfoViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
