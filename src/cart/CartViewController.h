#pragma once

#include "core/BaseViewController.h"

class CartViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit CartViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
