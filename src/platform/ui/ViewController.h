#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class NavigationController;
class TabBarController;

// A screen. Its view is built on first use (loadView, then viewDidLoad); its container tells it
// when it appears and disappears. Child screens are QObject children of their container.
class ViewController : public QObject
{
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    QWidget *view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // Navigation items: widgets shown in the navigation bar while this screen is on top.
    // The screen owns them; the bar borrows them.
    QWidget *leftBarButtonItem() const { return m_leftItem; }
    void setLeftBarButtonItem(QWidget *item);
    QWidget *rightBarButtonItem() const { return m_rightItem; }
    void setRightBarButtonItem(QWidget *item);
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    ViewController *parentViewController() const;
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;

    Appearance appearance() const { return m_appearance; }
    bool isVisible() const { return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing; }

    // The screen whose view is `widget` or holds it, or null.
    static ViewController *owning(const QWidget *widget);

    // Called by containers: the will-call now, the did-call at endAppearanceTransition.
    // Both are forwarded to the visible children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Life-cycle hooks; overrides call the base version first.
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }

    // Used by the navigation bar: gives the items back to the screen when it leaves the top.
    void parkNavigationItems();

signals:
    void navigationItemChanged();

protected:
    // Builds the view; the default is a plain widget of the screen's size.
    virtual void loadView();
    void setView(QWidget *view);
    // For containers: makes the view a widget of the screen's size that calls onResize whenever
    // it is resized, so the container lays its children out again.
    QWidget *setContainerView(std::function<void()> onResize);
    // The screens of a list that still exist.
    static QList<ViewController *> liveControllers(const QList<QPointer<ViewController>> &list);

    // The children that appear and disappear with this screen (containers override).
    virtual QList<ViewController *> childViewControllersForAppearance() const { return {}; }

private:
    void setItem(QPointer<QWidget> &slot, QWidget *item);
    QWidget *itemHolder();

    QPointer<QWidget> m_view;
    QString m_title;
    QPointer<QWidget> m_leftItem;
    QPointer<QWidget> m_rightItem;
    QPointer<QWidget> m_titleView;
    std::unique_ptr<QWidget> m_itemHolder;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_loading = false;
    bool m_transitionAnimated = false;
    Appearance m_appearance = Appearance::Disappeared;
};
