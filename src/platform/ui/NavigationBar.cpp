/*
 * Draws the top bar and arranges its contents: a tint fill, a centred title label, a back button
 * and the bar items a view controller supplies. showItemsOf switches the bar to a controller. It
 * parks the previous controller's items, adopts the new ones as children and styles the title and
 * back button from the shared appearance. layoutItems then places everything, and it runs again on
 * every resize. Items sit below a top band kStatusHeight high and are centred vertically in what
 * remains. The back button's clicks are forwarded as backRequested.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Screen.h"

#include <QPainter>
#include <QResizeEvent>

namespace {
// The status band kept free at the top: in a bar 64 high, items lie in the 44 points below it.
constexpr int kStatusHeight = 20;
} // namespace

NavigationBar::Appearance &NavigationBar::appearance()
{
    // One appearance shared by every bar; a change to it is applied at the next showItemsOf.
    static Appearance a;
    return a;
}

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent), m_titleLabel(new QLabel(this)), m_backButton(new QToolButton(this))
{
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_backButton->setAutoRaise(true);
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setText(QStringLiteral("‹"));
    m_backButton->hide();
    connect(m_backButton, &QToolButton::clicked, this, &NavigationBar::backRequested);
    // The bar takes the screen width and the standard height before any parent lays it out.
    resize(Screen::width(), Screen::navigationBarHeight);
    // Placed now: a label shown before it has a size is measured for one (its font loaded and
    // its text laid out), even in a bar that stays hidden.
    layoutItems();
}

void NavigationBar::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    update();
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_barTint);
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void NavigationBar::showItemsOf(ViewController *vc, bool canGoBack)
{
    // The previous controller takes its items back before another's are adopted. Re-showing the
    // same controller skips this, so its items are not parked and then taken again.
    if (m_shown && m_shown != vc)
        m_shown->parkNavigationItems();
    m_shown = vc;

    const Appearance &look = appearance();
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, look.titleColor);
    m_titleLabel->setPalette(pal);
    m_titleLabel->setFont(look.titleFont);
    QPalette backPal = m_backButton->palette();
    backPal.setColor(QPalette::ButtonText, look.tintColor);
    m_backButton->setPalette(backPal);

    QWidget *left = vc ? vc->leftBarButtonItem() : nullptr;
    QWidget *right = vc ? vc->rightBarButtonItem() : nullptr;
    QWidget *titleView = vc ? vc->titleView() : nullptr;
    // Each supplied item is moved into the bar and shown; absent items are skipped.
    for (QWidget *w : {left, right, titleView}) {
        if (w) {
            w->setParent(this);
            w->show();
        }
    }
    m_titleLabel->setText(vc ? vc->title() : QString());
    m_titleLabel->setVisible(!titleView);
    // The back button shows only when a controller is shown, going back is possible and no left
    // item fills that place.
    m_backButton->setVisible(canGoBack && !left && vc);
    layoutItems();
}

void NavigationBar::layoutItems()
{
    const int w = width();
    const int top = kStatusHeight;
    const int barH = height() - kStatusHeight;
    // The title spans the width between 60-point margins: at w 320 it is 200 wide, and it never
    // gets a negative width.
    m_titleLabel->setGeometry(60, top, qMax(0, w - 120), barH);
    m_backButton->setGeometry(0, top, 44, barH);
    if (!m_shown)
        return;
    if (QWidget *left = m_shown->leftBarButtonItem()) {
        // An item with no size gets 44x44. With barH 44 it sits at y 20, and on the right, 8 from
        // the edge, at x 268 when w is 320.
        const QSize s = left->size().isEmpty() ? QSize(44, 44) : left->size();
        left->setGeometry(8, top + (barH - s.height()) / 2, s.width(), s.height());
    }
    if (QWidget *right = m_shown->rightBarButtonItem()) {
        const QSize s = right->size().isEmpty() ? QSize(44, 44) : right->size();
        right->setGeometry(w - 8 - s.width(), top + (barH - s.height()) / 2, s.width(), s.height());
    }
    if (QWidget *tv = m_shown->titleView()) {
        // A title view with no size gets the width between the margins by 44, centred both ways.
        const QSize s = tv->size().isEmpty() ? QSize(w - 120, 44) : tv->size();
        tv->setGeometry((w - s.width()) / 2, top + (barH - s.height()) / 2, s.width(), s.height());
    }
}
