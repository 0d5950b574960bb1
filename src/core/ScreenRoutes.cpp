#include "core/ScreenRoutes.h"

#include "core/PendingScreen.h"

#include <QHash>

namespace {
QHash<QString, ScreenRoutes::Maker> &makers()
{
    static QHash<QString, ScreenRoutes::Maker> table;
    return table;
}
} // namespace

namespace ScreenRoutes {

void define(const QString &name, Maker maker)
{
    if (maker)
        makers().insert(name, std::move(maker));
    else
        makers().remove(name);
}

void forget(const QString &name) { makers().remove(name); }

bool isDefined(const QString &name) { return makers().contains(name); }

ViewController *make(const QString &name, const QVariantMap &inputs)
{
    const auto found = makers().constFind(name);
    if (found != makers().constEnd())
        if (ViewController *screen = (*found)(inputs))
            return screen;
    return new PendingScreen(name, inputs);
}

} // namespace ScreenRoutes
