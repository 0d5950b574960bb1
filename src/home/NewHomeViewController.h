#pragma once

#include "core/BaseViewController.h"

class NewHomeViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit NewHomeViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
