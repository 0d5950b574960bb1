#pragma once

#include <functional>

// Switches the application's tabs from a folder that cannot reach the tab bar controller (it is
// built above core). The tab bar controller defines the switch while it exists.
namespace TabSwitch {

using Selector = std::function<void(int index)>;

// An empty selector takes the switch away.
void define(Selector selector);
// Selects tab index (0 home, 1 categories, 2 cart, 3 member centre); false when no switch exists.
bool select(int index);

} // namespace TabSwitch
