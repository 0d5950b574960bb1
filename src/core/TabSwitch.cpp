#include "core/TabSwitch.h"

namespace {
TabSwitch::Selector &installed()
{
    static TabSwitch::Selector selector;
    return selector;
}
} // namespace

namespace TabSwitch {

void define(Selector selector) { installed() = std::move(selector); }

bool select(int index)
{
    if (!installed())
        return false;
    // A copy: the selector may define another one while it runs.
    const Selector selector = installed();
    selector(index);
    return true;
}

} // namespace TabSwitch
