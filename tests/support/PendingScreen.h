#pragma once

#include "core/BaseViewController.h"

#include <QVariantMap>

// Stands for a screen a test does not build: it keeps the route it was opened for and the inputs
// it was given, and shows both, so a test (or a person looking at a grab) sees where a route led.
// Only tests have it: in the application a route without a maker opens nothing.
class PendingScreen : public BaseViewController
{
    Q_OBJECT
public:
    PendingScreen(const QString &screenName, const QVariantMap &inputs, QObject *parent = nullptr);

    QString screenName() const { return m_screenName; }
    QVariantMap inputs() const { return m_inputs; }

    // Makes the route `name` open a stand-in with whatever inputs it is given, in place of its
    // screen (or of nothing).
    static void standIn(const QString &name);
    // Every route as a stand-in: where each test starts, until it defines the application's table.
    static void standInForEveryRoute();

protected:
    void viewDidLoad() override;

private:
    QString m_screenName;
    QVariantMap m_inputs;
};
