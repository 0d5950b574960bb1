/*
 * Draws the quality, hot, activity and country modules with one cell class. The constructor makes
 * six hidden tiles. setCellType picks that layout's frames and placeholder names into m_frameArray
 * and m_emptyImages, then lays out. layoutSubviews shows one tile per data item in those frames,
 * with outlines. The channel sets the data first and the type second.
 */
#include "home/RecommendQualityCell.h"

#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

RecommendQualityCell::RecommendQualityCell(const QString &reuseIdentifier, QWidget *parent)
    : RecommendBaseCell(reuseIdentifier, parent)
{
    setBackgroundColor(Palette::background);
    for (int i = 0; i < tileCount; ++i)
        addTile(QRectF())->hide();
    // Type 0 fills m_frameArray and m_emptyImages, so a cell is never laid out without frames.
    setCellType(0);
}

qreal RecommendQualityCell::cellHeight(int cellType, qreal width)
{
    switch (cellType) {
    // Type 0 is s120 + s60: for W = 320, 120 + 60 = 180.
    case 0: return width * 180 / 320;
    case 1: return width * 175 / 320;
    case 2: return width * 65 / 320;
    case 3: return width * 175 / 320;
    // Any unknown type gives 0, matching frames and placeholders, which give no tiles for it.
    default: return 0;
    }
}

QList<QRectF> RecommendQualityCell::frames(int cellType, qreal W)
{
    // H is half of 175/320, so two rows of H fill the 175/320 height of types 1 and 3.
    const qreal H = W * 87.5 / 320;
    const qreal s60 = W * 60 / 320, s120 = W * 120 / 320;
    QList<QRectF> frames;
    switch (cellType) {
    case 0:
        // Tiles after the first start half a point back into their neighbour and are half a point
        // wider. For W = 320, tile 0 is (0, 0, 160, 120) and tile 1 is (159.5, 0, 160.5, 60).
        frames = {QRectF(0, 0, W / 2, s120), QRectF(W / 2 - 0.5, 0, W / 2 + 0.5, s60),
                  QRectF(W / 2 - 0.5, s60 - 0.5, W / 2 + 0.5, s60 + 0.5), QRectF(0, s120 - 0.5, W / 2, s60 + 0.5),
                  QRectF(W / 2 - 0.5, s120 - 0.5, W / 2 + 0.5, s60 + 0.5)};
        break;
    case 1:
        frames = {QRectF(0, 0, W / 4, H), QRectF(W / 4 - 0.5, 0, W / 4 + 0.5, H), QRectF(W / 2 - 0.5, 0, W / 2 + 0.5, H),
                  QRectF(0, H - 0.5, W / 2, H + 0.5), QRectF(W / 2 - 0.5, H - 0.5, W / 4 + 0.5, H + 0.5),
                  QRectF(3 * W / 4 - 0.5, H - 0.5, W / 4 + 0.5, H + 0.5)};
        break;
    case 2:
        frames = {QRectF(0, 0, W / 2, W * 65 / 320), QRectF(W / 2, 0, W / 2, W * 65 / 320)};
        break;
    case 3:
        frames = {QRectF(0, 0, W / 2, W * 175 / 320), QRectF(W / 2 - 0.5, 0, W / 2 + 0.5, H),
                  QRectF(W / 2 - 0.5, H - 0.5, W / 4 + 0.5, H + 0.5), QRectF(3 * W / 4 - 0.5, H - 0.5, W / 4 + 0.5, H + 0.5)};
        break;
    default:
        break;
    }
    // Padding to six keeps index i of the frames in step with tile(i); a missing tile is an empty
    // rectangle.
    while (frames.size() < tileCount)
        frames.append(QRectF());
    return frames;
}

QStringList RecommendQualityCell::placeholders(int cellType)
{
    QStringList names;
    switch (cellType) {
    case 0:
        names = {QStringLiteral("empty320-240"), QStringLiteral("empty320-120"), QStringLiteral("empty320-120"),
                 QStringLiteral("empty320-120"), QStringLiteral("empty320-120")};
        break;
    case 1:
        names = {QStringLiteral("empty160-175"), QStringLiteral("empty160-175"), QStringLiteral("empty320-175"),
                 QStringLiteral("empty320-175"), QStringLiteral("empty160-175"), QStringLiteral("empty160-175")};
        break;
    case 2:
        names = {QStringLiteral("empty320-130"), QStringLiteral("empty320-130")};
        break;
    case 3:
        names = {QStringLiteral("empty320-350"), QStringLiteral("empty320-175"), QStringLiteral("empty160-175"),
                 QStringLiteral("empty160-175")};
        break;
    default:
        break;
    }
    // An empty name means the tile has no placeholder.
    while (names.size() < tileCount)
        names.append(QString());
    return names;
}

void RecommendQualityCell::setCellType(int cellType)
{
    m_cellType = cellType;
    const qreal W = Screen::width();
    m_frameArray = frames(cellType, W);
    m_emptyImages = placeholders(cellType);
    // Laying out at once means a reused cell switches layout as soon as its type changes.
    layoutSubviews();
}

void RecommendQualityCell::layoutSubviews()
{
    RecommendBaseCell::layoutSubviews();
    // Items past the sixth are ignored; with fewer items the remaining tiles are hidden.
    const QList<RecommendModuleModelPtr> items = data();
    QList<QRectF> outlines;
    // At most six items are laid out; a tile shows only when it has an item (and a size).
    for (int i = 0; i < tileCount; ++i) {
        ImageView *view = tile(i);
        const QRectF frame = m_frameArray.value(i);
        if (i >= items.size()) {
            view->hide();
            continue;
        }
        view->setGeometry(pixelRect(frame));
        view->show();
        showPicture(view, items.at(i)->pic(), m_emptyImages.value(i));
        // Activity rows (type 2) get no outlines, and neither do empty frames.
        if (m_cellType != 2 && !frame.isEmpty())
            outlines.append(frame);
    }
    setOutlines(outlines);
}
