#pragma once

#include "platform/ui/ViewController.h"

// The base of every screen of the shop. Screens override the retry hooks of their placeholders.
class BaseViewController : public ViewController
{
    Q_OBJECT
public:
    explicit BaseViewController(QObject *parent = nullptr);

    virtual void noNetworkRequestAgain() {}
    virtual void failRequestAgain() {}
};
