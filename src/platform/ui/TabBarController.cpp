/*
 * Keeps a list of child screens and one selected index, and shows the selected screen's view over
 * its whole view with the TabBar across the bottom. Views are swapped when the list or the
 * selection changes, and each swap on screen is wrapped in begin and end appearance transitions.
 * The bar exists only once loadView has run. Its visibility is worked out again after each change.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGuard.h"

TabBarController::TabBarController(QObject *parent) : ViewController(parent) {}

void TabBarController::loadView()
{
    QWidget *v = setContainerView([this] { layoutContent(); });
    m_bar = new TabBar(v);
    connect(m_bar, &TabBar::itemTapped, this, [this](int i) { setSelectedIndex(i); });
    QStringList titles;
    for (ViewController *vc : viewControllers())
        titles.append(vc->title());
    m_bar->rebuildItems(titles, m_selected);
    if (ViewController *sel = selectedViewController()) {
        sel->view()->setParent(v);
        sel->view()->show();
    }
    layoutContent();
}

TabBar *TabBarController::tabBar()
{
    // m_bar is made only in loadView, so view() is asked for first to get the bar made when the
    // view was not loaded yet.
    view();
    return m_bar;
}

QList<ViewController *> TabBarController::viewControllers() const
{
    return liveControllers(m_children);
}

ViewController *TabBarController::selectedViewController() const
{
    const auto list = viewControllers();
    return (m_selected >= 0 && m_selected < list.size()) ? list[m_selected] : nullptr;
}

TabBarControllerDelegate *TabBarController::delegate() const
{
    return m_delegate.get();
}

void TabBarController::setDelegate(TabBarControllerDelegate *delegate)
{
    m_delegate = DelegateRef<TabBarControllerDelegate>(delegate);
}

QList<ViewController *> TabBarController::childViewControllersForAppearance() const
{
    if (ViewController *sel = selectedViewController())
        return {sel};
    return {};
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    const QList<ViewController *> old = viewControllers();
    ViewController *oldSelected = selectedViewController();
    // Transitions are sent only when the view is both loaded and visible; a loaded but hidden
    // controller swaps views without them.
    const bool onScreen = isVisible() && isViewLoaded();

    m_children.clear();
    for (ViewController *vc : controllers) {
        if (!vc)
            continue;
        vc->setParent(this);
        m_children.append(vc);
    }
    // Selection always starts again at the first tab, even when the old selected screen is kept in
    // the new list; it is -1 when no non-null controller was given.
    m_selected = m_children.isEmpty() ? -1 : 0;
    ViewController *newSelected = selectedViewController();

    // Only a real change of selected screen is announced: the old one begins disappearing before
    // the new one begins appearing, and both end only after the views are swapped.
    if (onScreen && oldSelected != newSelected) {
        if (oldSelected)
            oldSelected->beginAppearanceTransition(false, false);
        if (newSelected)
            newSelected->beginAppearanceTransition(true, false);
    }
    if (isViewLoaded()) {
        for (ViewController *vc : viewControllers())
            if (vc != newSelected && vc->isViewLoaded())
                vc->view()->hide();
        if (newSelected) {
            newSelected->view()->setParent(view());
            newSelected->view()->show();
        }
        QStringList titles;
        for (ViewController *vc : viewControllers())
            titles.append(vc->title());
        m_bar->rebuildItems(titles, m_selected);
        layoutContent();
    }
    if (onScreen && oldSelected != newSelected) {
        if (oldSelected)
            oldSelected->endAppearanceTransition();
        if (newSelected)
            newSelected->endAppearanceTransition();
    }
    // Screens that are no longer tabs go away with their stacks.
    for (ViewController *vc : old) {
        if (!controllers.contains(vc)) {
            if (vc->isViewLoaded())
                vc->view()->hide();
            vc->deleteLater();
        }
    }
    updateTabBarVisibility();
}

void TabBarController::setSelectedIndex(int index)
{
    const QList<ViewController *> list = viewControllers();
    // Out-of-range and already-selected indexes do nothing: no transition, no signal, no delegate
    // call.
    if (index < 0 || index >= list.size() || index == m_selected)
        return;
    ViewController *from = selectedViewController();
    ViewController *to = list[index];
    const bool onScreen = isVisible() && isViewLoaded();
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    m_selected = index;
    if (isViewLoaded()) {
        if (from && from->isViewLoaded())
            from->view()->hide();
        to->view()->setParent(view());
        to->view()->show();
        // Only the bar's own marked buttons are updated; once a screen has replaced them the list
        // is empty and nothing is checked.
        const auto items = m_bar->itemButtons();
        for (int i = 0; i < items.size(); ++i)
            items[i]->setChecked(i == index);
        layoutContent();
    }
    if (onScreen) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
        TapGuard::screenRevealed(view());
    }
    updateTabBarVisibility();
    emit selectedIndexChanged(index);
    if (TabBarControllerDelegate *d = delegate())
        d->didSelectViewController(this, to);
}

void TabBarController::setTabBarHidden(bool hidden)
{
    m_tabBarHidden = hidden;
    updateTabBarVisibility();
}

bool TabBarController::selectedTabHidesBar() const
{
    auto *nav = qobject_cast<NavigationController *>(selectedViewController());
    if (!nav)
        return false;
    const QList<ViewController *> stack = nav->viewControllers();
    // Starts at 1, so a tab's root screen never hides the bar; only a pushed one does. In a stack
    // of list, detail and a screen that asks, the bar hides, and popping back to the list shows
    // it.
    for (int i = 1; i < stack.size(); ++i)
        if (stack[i]->hidesBottomBarWhenPushed())
            return true;
    return false;
}

bool TabBarController::isTabBarShown() const
{
    return !m_tabBarHidden && !selectedTabHidesBar();
}

void TabBarController::updateTabBarVisibility()
{
    // No bar exists before loadView, so calls made earlier are ignored.
    if (!m_bar)
        return;
    m_bar->setVisible(isTabBarShown());
    if (m_bar->isVisible())
        m_bar->raise();
}

void TabBarController::layoutContent()
{
    if (!isViewLoaded())
        return;
    QWidget *v = view();
    // Like the phone, the tab's view runs under the bar; screens leave room for it themselves.
    if (ViewController *sel = selectedViewController())
        sel->view()->setGeometry(QRect(QPoint(0, 0), v->size()));
    // The bar takes the bottom Screen::tabBarHeight of the view: for a 480-high view and a height
    // of 49 it spans y 431 to 480.
    m_bar->setGeometry(0, v->height() - Screen::tabBarHeight, v->width(), Screen::tabBarHeight);
    m_bar->raise();
}
