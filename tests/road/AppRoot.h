#pragma once

// The application's root as a person meets it, for the road tests: a window over
// MainViewController with every screen route defined, the guide or the tabs as the stored
// session decides, and the taps on its tab bar.

#include "BuildConfig.h"
#include "app/MainViewController.h"
#include "app/ScreenTable.h"
#include "app/TabBarButton.h"
#include "catalogue/SearchCollectionView.h"
#include "core/Config.h"
#include "core/MemberSession.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/ScreenFixture.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

namespace Road {

// A stored session (a token and its kind) or none; this version's guide already seen or not.
inline void storeSession(const QString &token, int loginType = -1, bool guideSeen = true)
{
    Config &config = Config::currentConfig();
    config.setToken(token);
    config.setLoginType(loginType);
    config.setAppVersion(guideSeen ? QString::fromLatin1(BuildConfig::appVersion) : QStringLiteral("0.0.1"));
}

// Text typed into a field as a person does: keys for ASCII, an input method's commit for the rest
// (Chinese comes through an input method, not as key presses).
inline void typeText(QLineEdit *field, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, char(c.unicode()));
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(field, &commit);
    }
}

// The words a section of the search grid shows, in order (hot words, history or suggestions).
inline QStringList searchWords(SearchCollectionView *grid, int section)
{
    QStringList words;
    for (int i = 0; i < grid->CollectionView::numberOfItemsInSection(section); ++i)
        if (const QString word = grid->wordAt(IndexPath::forItem(i, section)); !word.isNull())
            words << word;
    return words;
}

// A tap on the tile of a word in a section of the search grid; false when it is not shown.
inline bool tapSearchWord(SearchCollectionView *grid, int section, const QString &word)
{
    for (int i = 0; i < grid->CollectionView::numberOfItemsInSection(section); ++i) {
        const IndexPath at = IndexPath::forItem(i, section);
        if (grid->wordAt(at) != word)
            continue;
        grid->scrollToItemAtIndexPath(at, CollectionView::ScrollPosition::Top, false);
        QWidget *tile = grid->CollectionView::cellForItemAtIndexPath(at);
        if (!tile)
            return false;
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        return true;
    }
    return false;
}

class AppRoot
{
public:
    AppRoot() = default;
    ~AppRoot() { close(); }
    AppRoot(const AppRoot &) = delete;
    AppRoot &operator=(const AppRoot &) = delete;

    // As the launch builds it: the stored session's cookie first, then the screens and the root.
    MainViewController *launch()
    {
        MemberSession::restoreAtLaunch();
        ScreenTable::defineAll();
        m_window = std::make_unique<Window>();
        m_main = new MainViewController;
        m_window->setRootViewController(m_main);
        m_window->makeKeyAndVisible();
        return m_main;
    }

    void close()
    {
        m_window.reset();
        TestSupport::settle();
    }

    MainViewController *main() const { return m_main; }
    bool hasTabs() const { return m_main && m_main->viewControllers().size() == 4; }

    // The navigation controller of a tab (0 home … 3 member centre; 0 is the guide's before the tabs).
    NavigationController *nav(int tab) const
    {
        auto *nav = m_main ? qobject_cast<NavigationController *>(m_main->viewControllers().value(tab)) : nullptr;
        if (nav)
            nav->finishTransition();
        return nav;
    }
    // The screen on top of the selected tab, once its transition is over.
    ViewController *top() const
    {
        auto *nav = m_main ? qobject_cast<NavigationController *>(m_main->selectedViewController()) : nullptr;
        if (!nav)
            return nullptr;
        nav->finishTransition();
        return nav->topViewController();
    }
    template <typename Screen>
    Screen *topAs() const
    {
        return qobject_cast<Screen *>(top());
    }

    // A tap on a button of the shop's tab bar (1 home … 4 member centre); false when it is not there.
    bool tapTab(int tag) const
    {
        TabBarButton *button = m_main ? m_main->buttonWithTag(tag) : nullptr;
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    // Launched, the tab of that tag tapped and the screen that push makes pushed on it (none: the
    // tab's root stays on top); the screen on top then, or null when a tab was not there.
    ViewController *launchOnTab(int tag, const std::function<ViewController *()> &push = {})
    {
        launch();
        if (!hasTabs() || !tapTab(tag))
            return nullptr;
        if (push) {
            // The tab's own screen has its answers first, as the member taps once it shows: a
            // failure it tells later would take the pushed screen's toast away (one toast a window).
            TestSupport::networkQuiet();
            NavigationController *tabNav = nav(tag - 1);
            tabNav->pushViewController(push(), false);
            tabNav->finishTransition();
        }
        return top();
    }

    // The back arrow of the selected tab's top screen, as the member leaves it.
    void back() const
    {
        auto *nav = m_main ? qobject_cast<NavigationController *>(m_main->selectedViewController()) : nullptr;
        if (!nav)
            return;
        nav->popViewControllerAnimated(false);
        nav->finishTransition();
        TestSupport::settle();
    }

private:
    std::unique_ptr<Window> m_window;
    QPointer<MainViewController> m_main;
};

} // namespace Road
