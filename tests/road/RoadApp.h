#pragma once

// What the road tests share: the application as it starts (a window whose root is the main tab
// screen, every screen reachable by name), taps on its tabs and on table rows as a person makes
// them, and the reading of which screen is on top.

#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"

#include "BuildConfig.h"
#include "app/MainViewController.h"
#include "app/ScreenTable.h"
#include "core/Config.h"
#include "support/PendingScreen.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QtTest>

#include <memory>

namespace Road {

// The tab buttons' tags: home, categories, cart, member centre.
enum Tab { HomeTab = 1, ClassTab = 2, CartTab = 3, MemberTab = 4 };

// A signed-in member (token) or a signed-out one, who has seen this version's guide.
inline void signIn(bool signedIn)
{
    Config::currentConfig().setToken(signedIn ? QStringLiteral("T") : QString());
    Config::currentConfig().setAppVersion(QString::fromLatin1(BuildConfig::appVersion));
}

// The order confirmation and the placing of an order, which several roads pass.
inline const QString confirmPath = QStringLiteral("/member/invoice/newconfirm");
inline const QString placeOrderPath = QStringLiteral("/member/invoice/newadd");

// The start of a road: the server's record holds only this road's requests, the network is up,
// and the member is signed in or out. False when the record could not be cleared.
inline bool begin(FakeShopServer &server, bool signedIn)
{
    if (!TestSupport::freshRecord(server))
        return false;
    Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
    signIn(signedIn);
    return true;
}

// The alert shown last, or null.
inline AlertView *lastAlert()
{
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// The end of a road: alerts left open are closed and what went is deleted.
inline void end()
{
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    TestSupport::settle();
}

// A screen's class, or the name a placeholder stands for; empty for none.
inline QString screenName(ViewController *screen)
{
    if (auto *pending = qobject_cast<PendingScreen *>(screen))
        return pending->screenName();
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QString();
}

class App
{
public:
    App()
    {
        ScreenTable::defineAll();
        m_window = std::make_unique<Window>();
        m_main = new MainViewController;
        m_window->setRootViewController(m_main);
        m_window->makeKeyAndVisible();
    }
    ~App()
    {
        m_window.reset();
        TestSupport::settle();
    }
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    MainViewController *main() const { return m_main; }
    // The navigation stack of the tab at index (0-3).
    NavigationController *nav(int index) const
    {
        return qobject_cast<NavigationController *>(m_main->viewControllers().value(index));
    }
    // A tap on the tab bar's button of tag (Tab).
    void tapTab(int tag) const { QTest::mouseClick(m_main->buttonWithTag(tag), Qt::LeftButton); }
    // The screen on top of the tab shown now.
    ViewController *top() const
    {
        NavigationController *shown = nav(m_main->selectedIndex());
        return shown ? shown->topViewController() : nullptr;
    }
    template <typename Screen>
    Screen *topAs() const
    {
        return qobject_cast<Screen *>(top());
    }
    // The top screen's class, or the name a placeholder stands for.
    QString topName() const { return screenName(top()); }
    // Waits until the shown tab's top screen is a Screen and has finished its transition.
    template <typename Screen>
    Screen *waitFor() const
    {
        if (!TestSupport::waitFor([this] { return topAs<Screen>() != nullptr; }, Screen::staticMetaObject.className()))
            return nullptr;
        nav(m_main->selectedIndex())->finishTransition();
        return topAs<Screen>();
    }

private:
    std::unique_ptr<Window> m_window;
    MainViewController *m_main = nullptr;
};

// The cell of a row, scrolled into view first as a person would.
inline TableViewCell *rowCell(TableView *table, const IndexPath &path)
{
    const QRectF rect = table->rectForRowAtIndexPath(path);
    if (!table->visibleContentRect().contains(rect))
        table->scrollRectToVisible(rect, false);
    return table->cellForRowAtIndexPath(path);
}

template <typename Cell>
Cell *rowCellAs(TableView *table, const IndexPath &path)
{
    return qobject_cast<Cell *>(rowCell(table, path));
}

// A tap near the left edge of a row; false when the row is not there to tap.
inline bool tapRow(TableView *table, const IndexPath &path)
{
    TableViewCell *cell = rowCell(table, path);
    if (!cell || cell->height() <= 0 || !cell->isVisible())
        return false;
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, cell->height() / 2));
    return true;
}

// Two taps as quick as a person makes them: the second comes before anything was answered.
inline void doubleTap(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace Road
