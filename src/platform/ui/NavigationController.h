#pragma once

#include "platform/foundation/DelegateRef.h"

#include "platform/ui/ViewController.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWidget>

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

// The 64-point bar: a 20-point status area and a 44-point title bar with the top screen's
// title (or title view) and its left and right items; a back button when nothing else is on the left.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    // The look shared by every bar of the application.
    struct Appearance {
        QColor titleColor = Qt::black;
        QFont titleFont;
        QColor tintColor = QColor(0, 122, 255);
    };
    static Appearance &appearance();

    explicit NavigationBar(QWidget *parent = nullptr);

    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor &color);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }

    QLabel *titleLabel() const { return m_titleLabel; }
    QToolButton *backButton() const { return m_backButton; }

    void showItemsOf(ViewController *vc, bool canGoBack);

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();

    QColor m_barTint = QColor(248, 248, 248);
    bool m_translucent = false;
    QLabel *m_titleLabel;
    QToolButton *m_backButton;
    QPointer<ViewController> m_shown;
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
