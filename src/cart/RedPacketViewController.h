#pragma once

#include "core/BaseViewController.h"

class RedPacketViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit RedPacketViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
