#pragma once

#include "platform/foundation/DelegateRef.h"

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QVariant>
#include <QPointer>
#include <QWidget>

class TabBarController;

class TabBarControllerDelegate
{
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual void didSelectViewController(TabBarController *tabs, ViewController *vc)
    {
        Q_UNUSED(tabs) Q_UNUSED(vc)
    }
};

// Holds the tab screens; shows the selected one over the whole view with the bar over its bottom.
// The bar hides while the selected tab shows a pushed screen that asks for it, or when hidden by code.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject *parent = nullptr);

    void setViewControllers(const QList<ViewController *> &controllers);
    QList<ViewController *> viewControllers() const;

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;

    TabBar *tabBar();
    void setTabBarHidden(bool hidden);
    // Whether the bar is shown at this moment (neither hidden by code nor by a pushed screen).
    bool isTabBarShown() const;

    TabBarControllerDelegate *delegate() const;
    void setDelegate(TabBarControllerDelegate *delegate);

    // Called by the tabs' navigation controllers when their stacks change.
    void updateTabBarVisibility();

signals:
    void selectedIndexChanged(int index);

protected:
    void loadView() override;
    QList<ViewController *> childViewControllersForAppearance() const override;

private:
    void layoutContent();
    bool selectedTabHidesBar() const;

    QList<QPointer<ViewController>> m_children;
    int m_selected = -1;
    QPointer<TabBar> m_bar;
    bool m_tabBarHidden = false;
    DelegateRef<TabBarControllerDelegate> m_delegate;
};
