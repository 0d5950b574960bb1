/*
 * Gives each screen a view built on first use and tagged with a property pointing back to the
 * screen. It keeps the screen's navigation-bar widgets in a hidden holder while the bar is not
 * showing them. It also runs the appearance state machine: beginAppearanceTransition moves to
 * Appearing or Disappearing and calls the will-hook, and endAppearanceTransition completes the
 * move with the did-hook. Both steps recurse into childViewControllersForAppearance, so a
 * container passes each step on to its children.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGuard.h"

#include <QResizeEvent>

namespace {
// Dynamic property that setView puts on each view; owning walks up the parent widgets until one
// carries it.
const char *const kOwnerProperty = "_zov_view_controller";

class ContainerView : public QWidget
{
public:
    explicit ContainerView(std::function<void()> onResize) : m_onResize(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        // The base handler runs first, so the new size is already in place when the container lays
        // out again.
        QWidget::resizeEvent(e);
        if (m_onResize)
            m_onResize();
    }

private:
    std::function<void()> m_onResize;
};
} // namespace

ViewController::ViewController(QObject *parent) : QObject(parent)
{
    // Sees every press from the first screen on, so it knows the press before a reveal.
    TapGuard::install();
}

ViewController::~ViewController()
{
    // The bar may hold the items at this moment; they belong to this screen.
    delete m_leftItem.data();
    delete m_rightItem.data();
    delete m_titleView.data();
    delete m_view.data();
}

QWidget *ViewController::view()
{
    // m_loading keeps a loadView override that calls view() from starting a second load; that
    // inner call just returns whatever m_view holds so far.
    if (m_view.isNull() && !m_loading) {
        m_loading = true;
        loadView();
        // An override that set no view gets the default plain widget, so viewDidLoad always sees a
        // view.
        if (m_view.isNull())
            ViewController::loadView();
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto *v = new QWidget;
    v->resize(Screen::mainBounds().size());
    setView(v);
}

QWidget *ViewController::setContainerView(std::function<void()> onResize)
{
    auto *v = new ContainerView(std::move(onResize));
    v->resize(Screen::mainBounds().size());
    setView(v);
    return v;
}

QList<ViewController *> ViewController::liveControllers(const QList<QPointer<ViewController>> &list)
{
    QList<ViewController *> out;
    for (const auto &p : list)
        if (p)
            out.append(p.data());
    return out;
}

void ViewController::setView(QWidget *view)
{
    if (m_view == view)
        return;
    // The previous view is destroyed, not just replaced; passing the current view again returns
    // early above.
    delete m_view.data();
    m_view = view;
    if (view)
        view->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

ViewController *ViewController::owning(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kOwnerProperty);
        if (v.isValid())
            return qobject_cast<ViewController *>(v.value<QObject *>());
    }
    return nullptr;
}

void ViewController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit navigationItemChanged();
}

QWidget *ViewController::itemHolder()
{
    if (!m_itemHolder) {
        // Made on first use and kept hidden, so items parented here are never drawn; it owns them
        // until the bar reparents them.
        m_itemHolder = std::make_unique<QWidget>();
        m_itemHolder->hide();
    }
    return m_itemHolder.get();
}

void ViewController::setItem(QPointer<QWidget> &slot, QWidget *item)
{
    if (slot == item)
        return;
    // A replaced item is deleted, and setting the same item again emits no signal.
    delete slot.data();
    slot = item;
    if (item) {
        item->setParent(itemHolder());
    }
    emit navigationItemChanged();
}

void ViewController::setLeftBarButtonItem(QWidget *item) { setItem(m_leftItem, item); }
void ViewController::setRightBarButtonItem(QWidget *item) { setItem(m_rightItem, item); }
void ViewController::setTitleView(QWidget *view) { setItem(m_titleView, view); }

void ViewController::parkNavigationItems()
{
    // Items the bar reparented come back to the hidden holder; items already there, or already
    // deleted, are skipped.
    for (QWidget *w : {m_leftItem.data(), m_rightItem.data(), m_titleView.data()})
        if (w && w->parentWidget() != m_itemHolder.get())
            w->setParent(itemHolder());
}

ViewController *ViewController::parentViewController() const
{
    return qobject_cast<ViewController *>(parent());
}

NavigationController *ViewController::navigationController() const
{
    for (QObject *p = parent(); p; p = p->parent())
        if (auto *nav = qobject_cast<NavigationController *>(p))
            return nav;
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (QObject *p = parent(); p; p = p->parent())
        if (auto *tabs = qobject_cast<TabBarController *>(p))
            return tabs;
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // A repeated begin in the same direction is ignored, so each hook fires once per
        // transition.
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing)
            return;
        view();
        m_appearance = Appearance::Appearing;
        m_transitionAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing)
            return;
        m_appearance = Appearance::Disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    for (ViewController *child : childViewControllersForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    const bool animated = m_transitionAnimated;
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(animated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(animated);
    } else {
        // With no transition under way there is nothing to finish, and no child is told.
        return;
    }
    for (ViewController *child : childViewControllersForAppearance())
        child->endAppearanceTransition();
}
