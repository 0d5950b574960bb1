/*
 * Gives recommendation rows shared helpers. It scales design sizes to the screen width and loads
 * pictures from the networking image addresses. Its tiles pass their taps to the delegate by
 * index, and an overlay paints lines and tile borders. Subclasses add tiles with addTile in item
 * order and fill them with fillTiles. Each paint reads the lines and outlines back from the cell.
 */
#include "home/RecommendBaseCell.h"

#include "core/NetWorking.h"
#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QPainter>

namespace {

// Draws the cell's lines and tile borders above the tiles at fractional points (half-point
// lines that whole-point widgets could not place), letting taps through to the tiles.
class LineOverlay final : public QWidget
{
public:
    LineOverlay(const RecommendBaseCell *cell, QWidget *parent) : QWidget(parent), m_cell(cell)
    {
        // The overlay covers the whole content, so it lets taps through to the tiles beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QRectF &line : m_cell->lines())
            painter.fillRect(line, Palette::separator);
        painter.setPen(QPen(Palette::separator, 0.5));
        for (const QRectF &outline : m_cell->outlines())
            painter.drawRect(outline.adjusted(0.25, 0.25, -0.25, -0.25));
    }

private:
    const RecommendBaseCell *m_cell;
};

} // namespace

RecommendBaseCell::RecommendBaseCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
}

qreal RecommendBaseCell::scaled(qreal n)
{
    // E.g. on a 375-wide screen scaled(40) is 46.875.
    return Screen::width() * n / 320;
}

void RecommendBaseCell::showPicture(ImageView *view, const QString &path, const QString &placeholder,
                                    const QString &size)
{
    const NetWorking &net = NetWorking::defaultNetWorking();
    // A blank path gives an empty URL; no size asks for the original picture, and a size asks for
    // that thumbnail.
    const QUrl address = path.trimmed().isEmpty() ? QUrl()
                         : size.isEmpty()          ? net.originalImageAddress(path)
                                                   : net.imageAddress(path, size);
    // With no usable URL, a non-empty placeholder is shown by name, and an empty one clears the
    // image.
    if (address.isValid() && !address.isEmpty())
        view->setImageWithURL(address, placeholder);
    else if (placeholder.isEmpty())
        view->setImage(QImage());
    else
        view->setImageNamed(placeholder);
}

void RecommendBaseCell::setData(const QList<RecommendModuleModelPtr> &data)
{
    m_data = data;
    // Lays out again at once, so the subclass layout sees the new items.
    layoutSubviews();
}

void RecommendBaseCell::clickItem(int index)
{
    const RecommendModuleModelPtr item = m_data.value(index);
    if (RecommendBaseCellDelegate *d = m_delegate.get(); d && item)
        d->clickModel(item);
}

ImageView *RecommendBaseCell::addTile(const QRectF &frame)
{
    // The tile's position at creation becomes its item index, so tile i always reports item i of
    // whatever data is current.
    const int index = int(m_tiles.size());
    auto *tile = new ImageView(contentView());
    tile->setGeometry(pixelRect(frame));
    tile->setUserInteractionEnabled(true);
    connect(tile, &ImageView::clicked, this, [this, index] { clickItem(index); });
    m_tiles.append(tile);
    return tile;
}

void RecommendBaseCell::fillTiles(const QString &placeholder)
{
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (i < m_data.size())
            showPicture(m_tiles.at(i), m_data.at(i)->pic(), placeholder);
        else
            m_tiles.at(i)->setImage(QImage());
    }
}

void RecommendBaseCell::setLines(const QList<QRectF> &lines)
{
    m_lines = lines;
    // Created once on first use and reused after that.
    if (!m_overlay)
        m_overlay = new LineOverlay(this, contentView());
    // Covers the whole screen, so lines anywhere in the content fall inside it, and raise keeps it
    // above tiles added later.
    m_overlay->setGeometry(QRect(QPoint(0, 0), QSize(Screen::width(), Screen::height())));
    m_overlay->raise();
    m_overlay->show();
    m_overlay->update();
}

void RecommendBaseCell::setOutlines(const QList<QRectF> &outlines)
{
    m_outlines = outlines;
    // Reuses setLines to create or raise the overlay and repaint it with the new outlines.
    setLines(m_lines);
}
