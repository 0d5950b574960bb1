#pragma once

#include "core/BaseViewController.h"

#include <QVariantMap>

// Stands for a screen that is not built into the application yet: it says which screen a route
// led to and with which inputs, so a person (or a test) sees where the route went.
class PendingScreen : public BaseViewController
{
    Q_OBJECT
public:
    PendingScreen(const QString &screenName, const QVariantMap &inputs, QObject *parent = nullptr);

    QString screenName() const { return m_screenName; }
    QVariantMap inputs() const { return m_inputs; }

protected:
    void viewDidLoad() override;

private:
    QString m_screenName;
    QVariantMap m_inputs;
};
