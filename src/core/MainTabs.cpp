/*
 * Keeps one registration in a function-local static, which each install replaces; calls reach the
 * registered operations only while the owner, watched by QPointer, still lives.
 */
#include "core/MainTabs.h"

#include "platform/ui/TabBarController.h"

namespace {
struct Registered {
    QPointer<TabBarController> owner;
    MainTabs::Operations operations;
};
Registered &registered()
{
    static Registered instance;
    return instance;
}
} // namespace

void MainTabs::install(TabBarController *owner, Operations operations)
{
    registered() = {owner, std::move(operations)};
}

TabBarController *MainTabs::tabBarController()
{
    return registered().owner;
}

void MainTabs::selectIndex(int index)
{
    const Registered &r = registered();
    // A destroyed owner nulls the pointer, so stale operations are skipped.
    if (r.owner && r.operations.selectIndex)
        r.operations.selectIndex(index);
}

void MainTabs::showBadgeValue(const QVariant &value)
{
    const Registered &r = registered();
    if (r.owner && r.operations.showBadgeValue)
        r.operations.showBadgeValue(value);
}
