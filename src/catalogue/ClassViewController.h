#pragma once

#include "core/BaseViewController.h"

class ClassViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit ClassViewController(QObject *parent = nullptr);

    // Opens the goods list of the whole catalogue.
    void showAllGoods();

protected:
    void viewDidLoad() override;
};
