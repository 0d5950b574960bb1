#pragma once

#include "platform/foundation/DelegateRef.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>

class NavigationController;

// Told before and after each screen shows in a navigation controller.
class NavigationControllerDelegate
{
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController *nav, ViewController *vc, bool animated)
    {
        Q_UNUSED(nav) Q_UNUSED(vc) Q_UNUSED(animated)
    }
    virtual void didShowViewController(NavigationController *nav, ViewController *vc, bool animated)
    {
        Q_UNUSED(nav) Q_UNUSED(vc) Q_UNUSED(animated)
    }
};

// A stack of screens with a navigation bar. Pushing shows a new screen on top; popping destroys
// the screens taken off. The delegate is told before each screen shows.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController *vc, bool animated);
    // Each pop returns the screens it took off; they are destroyed once the transition ends.
    ViewController *popViewControllerAnimated(bool animated);
    QList<ViewController *> popToRootViewControllerAnimated(bool animated);
    QList<ViewController *> popToViewController(ViewController *vc, bool animated);
    void setViewControllers(const QList<ViewController *> &stack, bool animated);

    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    ViewController *rootViewController() const;

    NavigationBar *navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    NavigationControllerDelegate *delegate() const;
    void setDelegate(NavigationControllerDelegate *delegate);

    // Ends a running transition at once (a new push or pop does this too).
    void finishTransition();
    bool isInTransition() const { return m_transition != nullptr; }

    void viewWillAppear(bool animated) override;

signals:
    void viewControllersChanged();

protected:
    void loadView() override;
    QList<ViewController *> childViewControllersForAppearance() const override;

private:
    void transition(const QList<ViewController *> &newStack, bool animated, bool forward);
    void layoutContent();
    QRect contentRect() const;
    void updateBar();

    QList<QPointer<ViewController>> m_stack;
    QPointer<NavigationBar> m_bar;
    bool m_barHidden = false;
    DelegateRef<NavigationControllerDelegate> m_delegate;
    QPointer<QVariantAnimation> m_transition;
    QPointer<ViewController> m_announcedTop; // the last screen the delegate was told about
};
