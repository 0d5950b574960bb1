#include "cart/CartSettleView.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "goods/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ShadeView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// A white or coloured block with chosen corners rounded by 4, tappable when given an action.
class RoundedBlock : public QWidget
{
public:
    RoundedBlock(const QColor &colour, bool roundTop, bool roundBottom, QWidget *parent)
        : QWidget(parent), m_colour(colour), m_roundTop(roundTop), m_roundBottom(roundBottom)
    {
    }
    std::function<void()> tapped;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        constexpr qreal radius = 4;
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        // Square off the corners that stay square.
        if (!m_roundTop)
            path.addRect(QRectF(r.left(), r.top(), r.width(), radius));
        if (!m_roundBottom)
            path.addRect(QRectF(r.left(), r.bottom() - radius, r.width(), radius));
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, m_colour);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (tapped && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            const auto action = tapped;
            action();
        }
    }

private:
    QColor m_colour;
    bool m_roundTop;
    bool m_roundBottom;
};
} // namespace

CartSettleView::CartSettleView(QWidget *parent) : QWidget(parent)
{
    m_mask = new ShadeView(Qt::black, 0.4, this);
    m_mask->setTapAction([this] { closeView(); });
    m_superView = new QWidget(this);
    m_superView->setGeometry((width() - boxWidth) / 2, 0, boxWidth, 10);
}

void CartSettleView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Closing hides the shade on its own; each showing (the cart screen keeps the chooser for the
    // next time) brings it back.
    m_mask->show();
}

void CartSettleView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_mask->setGeometry(rect());
}

QWidget *CartSettleView::titleViewOnce()
{
    if (m_titleView)
        return m_titleView;
    auto *title = new RoundedBlock(Palette::accent, true, false, m_superView);
    title->setGeometry(0, 0, boxWidth, rowHeight);
    QLabel *text = MyControl::createLabelWithFrame(QRect(15, 0, boxWidth - 45, rowHeight), Palette::bodyFontSize,
                                                   QStringLiteral("抱歉！您的订单中同时包含有保税与完税商品需要分开结算！"),
                                                   Qt::white, title);
    text->setAlignment(Qt::AlignCenter);
    auto *close = new ImageButton(QStringLiteral("close_03"), QString(), title);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setGeometry(248, 0, 20, 20);
    connect(close, &QAbstractButton::clicked, this, &CartSettleView::closeView);
    m_titleView = title;
    return title;
}

void CartSettleView::setSectionsArray(const QList<int> &sections, const QList<CartGoodsModel> &groups)
{
    // Rows of an earlier showing go; the title bar is kept.
    for (QWidget *row : rows())
        delete row;
    QWidget *title = titleViewOnce();
    title->setParent(m_superView);
    title->show();
    m_sections = sections;
    int built = 0;
    for (int i = 0; i < sections.size(); ++i) {
        const int g = sections.at(i);
        if (g < 0 || g >= groups.size())
            break;
        ++built;
    }
    for (int i = 0; i < built; ++i) {
        auto *row = new RoundedBlock(Qt::white, false, i == built - 1, m_superView);
        row->setProperty("tag", firstRowTag + i);
        row->setGeometry(0, rowHeight + rowHeight * i, boxWidth, rowHeight);
        const int tag = firstRowTag + i;
        row->tapped = [this, tag] { goSettle(tag); };
        QLabel *name = MyControl::createLabelWithFrame(QRect(18, 0, boxWidth - 18 - 12 - 12 - 5, rowHeight),
                                                       Palette::bodyFontSize, groups.at(sections.at(i)).name(), Qt::black, row);
        name->setWordWrap(false);
        auto *arrow = new ImageView(row);
        arrow->setImageNamed(QStringLiteral("user_ arrows"));
        arrow->setGeometry(QRectF(boxWidth - 12 - 11.5, (rowHeight - 12.5) / 2, 11.5, 12.5).toRect());
        auto *dots = new ImageView(row);
        dots->setImageNamed(QStringLiteral("xuxian2"));
        dots->setGeometry(9, rowHeight - 1, 250, 1);
        row->show();
    }
    const int boxHeight = (built + 1) * rowHeight;
    // The box is (n + 1) × 49 − 0.5 high: the last half point is the dotted line's.
    m_superView->setGeometry((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
}

QList<QWidget *> CartSettleView::rows() const
{
    QList<QWidget *> found;
    for (QObject *child : m_superView->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && widget->property("tag").isValid())
            found.append(widget);
    std::sort(found.begin(), found.end(),
              [](QWidget *a, QWidget *b) { return a->property("tag").toInt() < b->property("tag").toInt(); });
    return found;
}

void CartSettleView::goSettle(int tag)
{
    const int index = tag - firstRowTag;
    if (index >= 0 && index < m_sections.size() && m_goSettleSection) {
        const auto settle = m_goSettleSection;
        const int section = m_sections.at(index);
        closeView();
        settle(section);
        return;
    }
    closeView();
}

void CartSettleView::closeView()
{
    // The shade first: its going hands the keyboard focus back before the close button, which a
    // click focused, hides and passes it on to a field beneath.
    m_mask->hide();
    for (QWidget *row : rows())
        row->deleteLater();
    if (m_titleView)
        m_titleView->hide();
    // Taken off the window; the cart screen keeps it for the next time.
    hide();
}
