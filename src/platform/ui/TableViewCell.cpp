/*
 * Lays out and draws one table row. The constructor gives each cell a content view, and the
 * standard labels are made inside it on first use. Setters that change geometry call
 * layoutSubviews, while those that change only looks just repaint. layoutSubviews splits the width
 * between the content view and the accessory, then places the picture and the text from the left.
 * paintEvent fills the background, draws the built-in accessory glyph when there is no custom
 * accessory, and draws the bottom separator.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/SystemColors.h"

#include <QPainter>
#include <QResizeEvent>

namespace {
// The separator starts this far from the left edge, under the text.
constexpr qreal kSeparatorInsetLeft = 15;
} // namespace

TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_style(style), m_reuseIdentifier(reuseIdentifier), m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // A default row size until the table gives the cell its frame; each later resize lays the cell
    // out again through resizeEvent.
    resize(320, 44);
}

QLabel *TableViewCell::makeLabel(QLabel *&slot, int pointSize, const QColor &color)
{
    if (!slot) {
        slot = new QLabel(m_contentView);
        QFont font = slot->font();
        font.setPixelSize(pointSize);
        slot->setFont(font);
        QPalette palette = slot->palette();
        palette.setColor(QPalette::WindowText, color);
        slot->setPalette(palette);
        slot->show();
        // Laid out at once, so a label made after the cell was sized gets its place without
        // waiting for the next resize.
        layoutSubviews();
    }
    return slot;
}

QLabel *TableViewCell::textLabel()
{
    return makeLabel(m_textLabel, 17, Qt::black);
}

QLabel *TableViewCell::imageView()
{
    return makeLabel(m_imageView, 17, Qt::black);
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(QWidget *view)
{
    if (m_accessoryView == view)
        return;
    // The cell owns its accessory, so the previous one is destroyed; being held by a QPointer, one
    // already deleted elsewhere is null here.
    delete m_accessoryView;
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    Q_UNUSED(animated)
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    Q_UNUSED(animated)
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void TableViewCell::setShowsSeparator(bool on)
{
    if (m_showsSeparator == on)
        return;
    m_showsSeparator = on;
    update();
}

void TableViewCell::prepareForReuse()
{
    m_selected = false;
    m_highlighted = false;
    update();
}

int TableViewCell::accessoryWidth() const
{
    // A custom view takes its own width plus the 15-pixel right margin (a 20-wide view takes 35);
    // any built-in glyph takes a fixed 33.
    if (m_accessoryView)
        return m_accessoryView->width() + 15;
    return m_accessoryType == AccessoryType::None ? 0 : 33;
}

void TableViewCell::layoutSubviews()
{
    // Example: a 320-wide cell with a disclosure indicator gets a 287-wide content view, and the
    // text label then starts at 15 and is 257 wide (287 − 15 − 15).
    const int w = qMax(0, width() - accessoryWidth());
    const int h = height();
    m_contentView->setGeometry(0, 0, w, h);
    if (m_accessoryView) {
        const QSize size = m_accessoryView->size();
        m_accessoryView->move(width() - 15 - size.width(), (h - size.height()) / 2);
    }
    int left = 15;
    // Only an image label holding a pixmap moves the text. It sits at x 15, centred vertically,
    // and the text starts 16 past its right edge: a 20-wide picture puts the text at 50.
    if (m_imageView && m_imageView->pixmap().isNull() == false) {
        const QSize image = m_imageView->pixmap().deviceIndependentSize().toSize();
        m_imageView->setGeometry(15, (h - image.height()) / 2, image.width(), image.height());
        left = m_imageView->geometry().right() + 16;
    }
    const int textWidth = qMax(0, w - left - 15);
    if (m_textLabel)
        m_textLabel->setGeometry(left, 0, textWidth, h);
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Selection and highlight tint the row only when the selection style is not None.
    const bool marked = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    p.fillRect(rect(), marked ? QColor(217, 217, 217) : m_background);
    // A custom accessory view draws itself. Otherwise the glyph is centred 23 pixels from the
    // right edge: a checkmark in the tint colour, or a grey chevron for any other accessory type.
    if (!m_accessoryView && m_accessoryType != AccessoryType::None) {
        p.setRenderHint(QPainter::Antialiasing);
        const qreal cx = width() - 15 - 8, cy = height() / 2.0;
        if (m_accessoryType == AccessoryType::Checkmark) {
            p.setPen(QPen(SystemColors::tint, 2));
            p.drawPolyline(QPolygonF({{cx - 6, cy}, {cx - 2, cy + 4}, {cx + 6, cy - 5}}));
        } else {
            p.setPen(QPen(QColor(199, 199, 204), 2));
            p.drawPolyline(QPolygonF({{cx, cy - 6}, {cx + 6, cy}, {cx, cy + 6}}));
        }
    }
    // The half-pixel line sits on the bottom edge and starts at the inset, so it lies under the
    // text rather than the picture margin.
    if (m_showsSeparator)
        p.fillRect(QRectF(kSeparatorInsetLeft, height() - 0.5, width() - kSeparatorInsetLeft, 0.5), SystemColors::separator);
}
