#pragma once

#include <QPointer>
#include <QVariant>

#include <functional>

class TabBarController;

// The application's root tab bar as the screens of the folders below the application reach it
// (the cart's badge, "back to the home tab"): the root tab bar registers itself here.
class MainTabs
{
public:
    struct Operations {
        std::function<void(int index)> selectIndex;
        std::function<void(const QVariant &value)> showBadgeValue;
    };
    // Registered by the root tab bar for as long as it lives (owner: its lifetime bounds the calls).
    static void install(TabBarController *owner, Operations operations);
    // The registered tab bar, or null when none lives.
    static TabBarController *tabBarController();
    // Select a tab (0 home, 1 categories, 2 cart, 3 member centre); nothing without a tab bar.
    static void selectIndex(int index);
    // The cart tab's badge; nothing without a tab bar.
    static void showBadgeValue(const QVariant &value);
};
