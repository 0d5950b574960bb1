#pragma once

#include "core/BaseViewController.h"

class MyViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit MyViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
