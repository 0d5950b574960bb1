/*
 * Hands the lookup to ViewController::owning.
 */
#include "core/ViewExtension.h"

#include "platform/ui/ViewController.h"

ViewController *ViewExtension::viewController(const QWidget *widget)
{
    return ViewController::owning(widget);
}
