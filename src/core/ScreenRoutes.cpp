#include "core/ScreenRoutes.h"

#include "core/BaseViewController.h"
#include "core/ScreenLoad.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/NavigationController.h"

#include <QHash>

namespace {
QHash<QString, ScreenRoutes::Maker> &makers()
{
    static QHash<QString, ScreenRoutes::Maker> table;
    return table;
}

// The dynamic property that holds the route a screen was made for.
constexpr char routeProperty[] = "zovScreenRoute";

// What a maker answered: a new screen, the one the route shows already, or nothing.
struct Answer {
    ViewController *screen = nullptr;
    bool shownAlready = false;
};

Answer answer(const QString &name, const QVariantMap &inputs)
{
    const auto found = makers().constFind(name);
    if (found == makers().constEnd()) {
        // A fault of the build: the application's table has a maker for every route.
        SystemLog::warning(QStringLiteral("screen route %1 has no screen in this build; nothing opens").arg(name));
        return {};
    }
    ViewController *screen = (*found)(inputs);
    if (!screen) {
        // The inputs are not logged: they may come from a page or a reply.
        SystemLog::warning(QStringLiteral("screen route %1: missing or unreadable inputs; nothing opens").arg(name));
        return {};
    }
    // A screen on a stack belongs to that stack: it is the one shown, not one to push again.
    const NavigationController *nav = screen->navigationController();
    if (nav && nav->viewControllers().contains(screen))
        return {screen, true};
    ScreenRoutes::tag(screen, name);
    return {screen, false};
}
} // namespace

namespace ScreenRoutes {

QStringList names()
{
#define ZOV_SCREEN_ROUTE_ENTRY(route, screenClass) route,
    return {ZOV_SCREEN_ROUTES(ZOV_SCREEN_ROUTE_ENTRY)};
#undef ZOV_SCREEN_ROUTE_ENTRY
}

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
    const Answer made = answer(name, inputs);
    return made.shownAlready ? nullptr : made.screen;
}

ViewController *open(ViewController *from, const QString &name, const QVariantMap &inputs)
{
    NavigationController *nav = from ? from->navigationController() : nullptr;
    if (!nav)
        return nullptr;
    const Answer made = answer(name, inputs);
    if (!made.screen) {
        notOpened(from);
        return nullptr;
    }
    if (!made.shownAlready)
        nav->pushViewController(made.screen, true);
    return made.screen;
}

void notOpened(ViewController *from)
{
    if (auto *screen = qobject_cast<BaseViewController *>(from))
        screen->showTool(ScreenLoad::failureText());
}

QString nameOf(const QObject *screen)
{
    if (!screen)
        return {};
    const QVariant route = screen->property(routeProperty);
    return route.isValid() ? route.toString() : QString::fromLatin1(screen->metaObject()->className());
}

void tag(QObject *screen, const QString &name)
{
    if (screen)
        screen->setProperty(routeProperty, name);
}

} // namespace ScreenRoutes
