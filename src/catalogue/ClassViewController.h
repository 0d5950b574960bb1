#pragma once

#include "core/BaseViewController.h"

class ClassViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit ClassViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
