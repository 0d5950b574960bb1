/*
 * Builds the category grid's tiles and section headers. The base tile owns an image view and a
 * name label. Each subclass hands it a Look (a picture frame computed from the tile width, a
 * content mode and a placeholder image) and maps its model's picture path and name onto fill().
 * Every resize places the picture by that frame and gives the label the height left below it. A
 * selected or highlighted tile turns grey.
 */
#include "catalogue/ClassTileCells.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/SaneGeometry.h"

#include <QLabel>
#include <QResizeEvent>

ClassTileCell::ClassTileCell(const Look &look, QWidget *parent) : CollectionViewCell(parent), m_look(look)
{
    setBackgroundColor(Qt::white);
    m_imgView = new ImageView(contentView());
    m_imgView->setContentMode(look.contentMode);
    // The placeholder shows from construction, before any model arrives.
    m_imgView->setImageNamed(look.placeholder);
    m_nameLabel = MyControl::createLabelWithFrame(QRect(), Palette::bodyFontSize, QString(), Palette::secondaryText,
                                                  contentView());
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setWordWrap(false);
}

void ClassTileCell::fill(const QString &pic, const QString &name)
{
    // An empty path would ask the image host for its root; the placeholder says as much.
    if (pic.trimmed().isEmpty())
        m_imgView->setImageNamed(m_look.placeholder);
    else
        m_imgView->setImageWithURL(NetWorking::defaultNetWorking().originalImageAddress(pic), m_look.placeholder);
    // The name is fitted here and again on each layout, since either a new text or a new width can
    // need a smaller font.
    m_nameLabel->setText(name);
    FittedText::shrink(m_nameLabel, Palette::bodyFontSize);
}

void ClassTileCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    layoutTile();
}

void ClassTileCell::layoutTile()
{
    // For a CategoryCell 100 wide, the picture is 90 by 90 at (5, 3), so the label spans y 93 to
    // the tile's bottom at the picture's width.
    const QRectF picture = m_look.pictureFrame(saneLength(width()));
    m_imgView->setGeometry(pixelRect(picture));
    // qMax keeps the label's height at zero when the tile is shorter than the picture.
    const QRectF label(picture.left(), picture.bottom(), picture.width(), qMax<qreal>(0, height() - picture.bottom()));
    m_nameLabel->setGeometry(pixelRect(label));
    FittedText::shrink(m_nameLabel, Palette::bodyFontSize);
}

void ClassTileCell::setSelected(bool selected)
{
    CollectionViewCell::setSelected(selected);
    showTouched();
}

void ClassTileCell::setHighlighted(bool highlighted)
{
    CollectionViewCell::setHighlighted(highlighted);
    showTouched();
}

void ClassTileCell::showTouched()
{
    // Either state keeps the grey, so a selected tile stays grey after its highlight ends.
    setBackgroundColor(isSelected() || isHighlighted() ? Palette::separator : QColor(Qt::white));
}

// ---- The three tiles

CategoryCell::CategoryCell(QWidget *parent)
    : ClassTileCell({[](qreal w) { return QRectF(5, 3, qMax<qreal>(0, w - 10), qMax<qreal>(0, w - 10)); },
                     ImageView::ContentMode::ScaleToFill, QStringLiteral("empty140-140")},
                    parent)
{
}

void CategoryCell::setModel(ClassModelPtr model)
{
    // The same pointer leaves the tile untouched; a null model shows the placeholder and no name.
    if (model == m_model)
        return;
    m_model = std::move(model);
    fill(m_model ? m_model->pic() : QString(), m_model ? m_model->name() : QString());
}

BrandCell::BrandCell(QWidget *parent)
    : ClassTileCell({[](qreal w) {
                         const qreal side = qMax<qreal>(0, w - 15);
                         // For a tile 100 wide: side 85, picture 85 by about 28.3.
                         return QRectF(7.5, 7, side, side / 150 * 50); // 3 : 1
                     },
                     ImageView::ContentMode::ScaleToFill, QStringLiteral("empty130-45")},
                    parent)
{
}

void BrandCell::setModel(BrandModelPtr model)
{
    if (model == m_model)
        return;
    m_model = std::move(model);
    fill(m_model ? m_model->pic() : QString(), m_model ? m_model->brandname() : QString());
}

PlaceCell::PlaceCell(QWidget *parent)
    : ClassTileCell({[](qreal w) {
                         const qreal side = qMax<qreal>(0, w - 15);
                         // For a tile 100 wide: 85 by about 56.7, with the image fitted inside
                         // without cropping.
                         return QRectF(7.5, 7, side, side / 3 * 2); // 3 : 2
                     },
                     ImageView::ContentMode::ScaleAspectFit, QStringLiteral("empty160-120")},
                    parent)
{
}

void PlaceCell::setModel(PlaceModelPtr model)
{
    if (model == m_model)
        return;
    m_model = std::move(model);
    fill(m_model ? m_model->pic() : QString(), m_model ? m_model->name() : QString());
}

// ---- Section header

ClassSectionHeader::ClassSectionHeader(QWidget *parent) : CollectionReusableView(parent)
{
    m_label = MyControl::createLabelWithFrame(QRect(10, 0, 200, headerHeight), Palette::bodyFontSize, QString(), Qt::black,
                                              this);
    m_label->setWordWrap(false);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setProperty("tag", labelTag);
    m_top = new QWidget(this);
    m_bottom = new QWidget(this);
    for (QWidget *line : {m_top, m_bottom})
        Background::fill(line, Palette::separator);
}

void ClassSectionHeader::setTitle(const QString &title)
{
    m_label->setText(title);
}

void ClassSectionHeader::resizeEvent(QResizeEvent *event)
{
    CollectionReusableView::resizeEvent(event);
    // The hairlines are placed on each resize because they span the header's current width and sit
    // on its last row.
    m_top->setGeometry(0, 0, width(), 1);
    m_bottom->setGeometry(0, height() - 1, width(), 1);
}
