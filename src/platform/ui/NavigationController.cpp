/*
 * Keeps a stack of screens as guarded pointers and funnels every change (push, pops,
 * setViewControllers) through transition, which first ends any running slide, cleans the new list,
 * reparents it, tells the delegate and starts the appearance calls. It then places the new top's
 * view below the bar and refreshes the bar. Finally it either runs its end step at once or runs a
 * 300 ms slide whose finished signal runs that same end step. The end step hides the old view,
 * ends the appearance calls, deletes the screens taken off and tells the delegate the screen has
 * shown. m_announcedTop is shared with viewWillAppear so the delegate hears of each new top only
 * once.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGuard.h"

#include <QVariantAnimation>

#include <functional>

namespace {
// Length of the push and pop slide in milliseconds.
constexpr int kTransitionMs = 300;
} // namespace

NavigationController::NavigationController(ViewController *root, QObject *parent)
    : ViewController(parent)
{
    // A null root leaves the stack empty; otherwise the controller becomes the root's QObject
    // parent and so owns it.
    if (root) {
        root->setParent(this);
        m_stack.append(root);
    }
}

NavigationController::~NavigationController()
{
    // Stopped so the slide moves no views while the controller is being destroyed.
    if (m_transition)
        m_transition->stop();
}

void NavigationController::loadView()
{
    // The container's callback re-places the bar and the top screen through layoutContent.
    QWidget *v = setContainerView([this] { layoutContent(); });
    m_bar = new NavigationBar(v);
    // The bar's back button pops one screen with a slide.
    connect(m_bar, &NavigationBar::backRequested, this, [this] { popViewControllerAnimated(true); });
    // Only the top screen's view goes into the container here; a lower screen's view is put there
    // by transition when it becomes top again.
    if (ViewController *top = topViewController()) {
        top->view()->setParent(v);
        top->view()->show();
    }
    layoutContent();
    updateBar();
}

NavigationBar *NavigationController::navigationBar()
{
    // Calling view() first makes sure loadView has run, which is what creates the bar.
    view();
    return m_bar;
}

QList<ViewController *> NavigationController::viewControllers() const
{
    return liveControllers(m_stack);
}

ViewController *NavigationController::topViewController() const
{
    // Walks down from the top, skipping entries whose screen has been deleted (the QPointer is
    // null), so the next live screen below becomes top.
    for (int i = m_stack.size() - 1; i >= 0; --i)
        if (m_stack[i])
            return m_stack[i];
    return nullptr;
}

ViewController *NavigationController::rootViewController() const
{
    const auto list = viewControllers();
    return list.isEmpty() ? nullptr : list.first();
}

NavigationControllerDelegate *NavigationController::delegate() const
{
    return m_delegate.get();
}

void NavigationController::setDelegate(NavigationControllerDelegate *delegate)
{
    m_delegate = DelegateRef<NavigationControllerDelegate>(delegate);
}

QList<ViewController *> NavigationController::childViewControllersForAppearance() const
{
    // Only the top screen is listed; the screens beneath are not on screen.
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

QRect NavigationController::contentRect() const
{
    // The const_casts are needed because isViewLoaded and view are not const; view() is only
    // called when the view is already loaded, so nothing gets loaded from here.
    const QWidget *v = const_cast<NavigationController *>(this)->isViewLoaded()
                           ? const_cast<NavigationController *>(this)->view()
                           : nullptr;
    // Before the view exists, the main screen's size is used instead. For example, with a 320x480
    // view and a bar height of 64, the result is (0, 64, 320, 416).
    const QSize size = v ? v->size() : Screen::mainBounds().size();
    const int top = m_barHidden ? 0 : Screen::navigationBarHeight;
    // qMax keeps the height at 0 for a view shorter than the bar.
    return QRect(0, top, size.width(), qMax(0, size.height() - top));
}

void NavigationController::layoutContent()
{
    if (!isViewLoaded())
        return;
    QWidget *v = view();
    if (m_bar) {
        // The bar keeps its place and size even when hidden. It is raised because screen views
        // added to the container later would otherwise cover it.
        m_bar->setGeometry(0, 0, v->width(), Screen::navigationBarHeight);
        m_bar->setVisible(!m_barHidden);
        m_bar->raise();
    }
    // The top view's geometry is left alone while a transition runs; finish calls this again once
    // the slide is over.
    if (m_transition)
        return; // the running transition places the views itself
    if (ViewController *top = topViewController())
        top->view()->setGeometry(contentRect());
}

void NavigationController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The first screen is shown without a transition: tell the delegate when it first appears.
    ViewController *top = topViewController();
    // transition also sets m_announcedTop, so a screen already announced by a push is not
    // announced a second time when the controller appears.
    if (top && top != m_announcedTop) {
        m_announcedTop = top;
        if (NavigationControllerDelegate *d = delegate())
            d->willShowViewController(this, top, animated);
        layoutContent();
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // The change always happens at once; the animated flag is not used.
    Q_UNUSED(animated)
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    layoutContent();
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    ViewController *top = topViewController();
    // The back button is offered only when at least two live screens are on the stack.
    m_bar->showItemsOf(top, viewControllers().size() > 1);
    if (top) {
        // Dropping this screen's earlier connection keeps repeated updateBar calls from stacking
        // duplicate handlers.
        disconnect(top, &ViewController::navigationItemChanged, this, nullptr);
        connect(top, &ViewController::navigationItemChanged, this, [this, top] {
            // Screens pushed down keep their connection, but their item changes are ignored until
            // they are on top again.
            if (top == topViewController())
                updateBar();
        });
    }
}

void NavigationController::pushViewController(ViewController *vc, bool animated)
{
    // A null screen is ignored, and so is one already on the stack; such a screen is not moved to
    // the top.
    if (!vc || viewControllers().contains(vc))
        return;
    QList<ViewController *> stack = viewControllers();
    stack.append(vc);
    transition(stack, animated, true);
}

ViewController *NavigationController::popViewControllerAnimated(bool animated)
{
    QList<ViewController *> stack = viewControllers();
    // The root is never popped: with zero or one screen the call returns null and changes nothing.
    if (stack.size() <= 1)
        return nullptr;
    // The returned screen is deleted with deleteLater once the transition ends, so callers must
    // not keep it past that point.
    ViewController *popped = stack.takeLast();
    transition(stack, animated, false);
    return popped;
}

QList<ViewController *> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    const QList<ViewController *> stack = viewControllers();
    if (stack.size() <= 1)
        return {};
    transition({stack.first()}, animated, false);
    // Returns the screens above the root, in order from bottom to top.
    return stack.mid(1);
}

QList<ViewController *> NavigationController::popToViewController(ViewController *vc, bool animated)
{
    const QList<ViewController *> stack = viewControllers();
    const int index = stack.indexOf(vc);
    // Nothing happens when vc is not on the stack or is already the top.
    if (index < 0 || index == stack.size() - 1)
        return {};
    transition(stack.mid(0, index + 1), animated, false);
    return stack.mid(index + 1);
}

void NavigationController::setViewControllers(const QList<ViewController *> &stack, bool animated)
{
    const QList<ViewController *> old = viewControllers();
    // Slides forward when the new top was not already on the stack. For example, with old [A, B],
    // the new stack [A, C] slides forward and [A] slides back.
    const bool forward = !stack.isEmpty() && !old.contains(stack.last());
    transition(stack, animated, forward);
}

void NavigationController::finishTransition()
{
    if (m_transition) {
        QVariantAnimation *a = m_transition;
        // Jumping to the end leaves the views at their final places; the explicit finished emit
        // then runs the end step, and the handler's m_transition check lets it run only once.
        a->setCurrentTime(a->duration());
        a->stop();
        emit a->finished();
    }
}

void NavigationController::transition(const QList<ViewController *> &newStackIn, bool animated, bool forward)
{
    // A running slide is completed first, so its end step (hiding, deleting, didShow) runs before
    // the stack changes again.
    finishTransition();

    // Null entries and repeats are dropped, keeping the first occurrence, so [A, B, A, null]
    // becomes [A, B].
    QList<ViewController *> newStack;
    for (ViewController *vc : newStackIn)
        if (vc && !newStack.contains(vc))
            newStack.append(vc);

    const QList<ViewController *> oldStack = viewControllers();
    ViewController *from = oldStack.isEmpty() ? nullptr : oldStack.last();
    ViewController *to = newStack.isEmpty() ? nullptr : newStack.last();

    // Old screens missing from the new stack; finish deletes them.
    QList<ViewController *> removed;
    for (ViewController *vc : oldStack)
        if (!newStack.contains(vc))
            removed.append(vc);

    m_stack.clear();
    for (ViewController *vc : newStack) {
        // The controller takes QObject ownership of every screen on the stack.
        if (vc->parent() != this)
            vc->setParent(this);
        m_stack.append(vc);
    }

    const bool onScreen = isVisible() && isViewLoaded();
    if (to && from != to && isViewLoaded())
        to->view(); // loaded before any appearance call, as the screen expects
    // The slide runs only when the controller is on screen, animations are enabled and the top
    // changes from one real screen to another; in every other case the whole change completes
    // synchronously.
    animated = animated && onScreen && Animations::enabled() && from && to && from != to;

    if (to && from != to) {
        // Recorded here so a later viewWillAppear does not announce the same screen again.
        m_announcedTop = to;
        if (NavigationControllerDelegate *d = delegate())
            d->willShowViewController(this, to, animated);
    }

    // The appearance calls begin here only when the view is on screen and the top changes; finish
    // ends them under the same two conditions.
    if (from != to && onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }

    if (isViewLoaded()) {
        QWidget *container = view();
        if (to && from != to) {
            QWidget *toView = to->view();
            toView->setParent(container);
            // The new top is placed at its final spot; a slide moves it to its starting position
            // further down.
            toView->setGeometry(contentRect());
            toView->show();
        }
        // The bar is updated before any slide, so the new title shows while the screens move.
        updateBar();
        m_bar->raise();
        layoutContent();
    }
    // Emitted while removed screens are still alive; they are deleted only in finish.
    emit viewControllersChanged();
    if (TabBarController *tabs = tabBarController())
        tabs->updateTabBarVisibility();

    // Guards are used because finish may run after the slide, by which time any of these screens
    // may have been deleted; deleted screens come out null and are skipped.
    QList<QPointer<ViewController>> removedGuards;
    for (ViewController *vc : removed)
        removedGuards.append(vc);
    const QPointer<ViewController> fromGuard(from), toGuard(to);
    const bool changed = from != to;
    auto finish = [this, fromGuard, toGuard, removedGuards, onScreen, animated, changed] {
        // The old view is left visible if it is the top again by the time this runs.
        if (fromGuard && fromGuard != toGuard && fromGuard->isViewLoaded() && fromGuard != topViewController())
            fromGuard->view()->hide();
        if (onScreen && changed) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        for (const QPointer<ViewController> &vc : removedGuards) {
            if (!vc)
                continue;
            if (vc->isViewLoaded())
                vc->view()->hide();
            // Removed screens are deleted only after control returns to the event loop.
            vc->deleteLater();
        }
        // Puts the top view exactly into contentRect, replacing the positions the slide's integer
        // moves left behind.
        layoutContent();
        if (toGuard && changed) {
            if (NavigationControllerDelegate *d = delegate())
                d->didShowViewController(this, toGuard, animated);
        }
    };

    if (!animated) {
        if (onScreen && changed)
            TapGuard::screenRevealed(view());
        finish();
        return;
    }

    // Slide: a push brings the new screen in from the right; a pop slides the old one out.
    QWidget *fromView = from->view();
    QWidget *toView = to->view();
    const QRect r = contentRect();
    auto *anim = new QVariantAnimation(this);
    anim->setDuration(kTransitionMs);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    // The moving screen is kept above the other: the incoming one on a push, the outgoing one on a
    // pop.
    if (forward)
        toView->raise();
    else
        fromView->raise();
    m_bar->raise();
    QPointer<QWidget> fromPtr(fromView), toPtr(toView);
    // With w = 320 and t = 0.5, a push puts the new view at x + 160 and the old one at x - 48 (0.3
    // × 320 × 0.5). A pop puts the old view at x + 160 and the new one at x - 48.
    connect(anim, &QVariantAnimation::valueChanged, this, [=](const QVariant &value) {
        const double t = value.toDouble();
        const int w = r.width();
        if (forward) {
            if (toPtr)
                toPtr->move(r.x() + int(w * (1.0 - t)), r.y());
            if (fromPtr)
                fromPtr->move(r.x() - int(w * 0.3 * t), r.y());
        } else {
            if (fromPtr)
                fromPtr->move(r.x() + int(w * t), r.y());
            if (toPtr)
                toPtr->move(r.x() - int(w * 0.3 * (1.0 - t)), r.y());
        }
    });
    connect(anim, &QVariantAnimation::finished, this, [this, anim, finish] {
        // A finished signal from an animation that is no longer current is ignored. The same check
        // keeps finish from running twice when finishTransition both jumps to the end and emits
        // finished.
        if (m_transition != anim)
            return;
        m_transition = nullptr;
        anim->deleteLater();
        finish();
    });
    m_transition = anim;
    // Starting positions match t = 0. With w = 320, a push starts the new view at x + 320 and a
    // pop starts it at x - 96, since 320 × 3 / 10 = 96.
    if (fromView)
        fromView->setGeometry(r);
    toView->setGeometry(r.translated(forward ? r.width() : -r.width() * 3 / 10, 0));
    anim->start();
    TapGuard::screenRevealed(view(), anim);
}
