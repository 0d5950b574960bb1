/*
 * Lays out the market module as two rows of four square tiles, each W / 4 on a side, framed by
 * hairlines. Every layout pass refills the tiles from the cell's data.
 */
#include "home/RecommendMarketCell.h"

#include "platform/ui/Screen.h"

namespace {
const QString placeholder = QStringLiteral("empty160-160");
} // namespace

RecommendMarketCell::RecommendMarketCell(const QString &reuseIdentifier, QWidget *parent)
    : RecommendBaseCell(reuseIdentifier, parent)
{
    const qreal W = Screen::width();
    for (int k = 0; k < tileCount; ++k)
        addTile(tileFrame(k, W));
    // The lines at W / 2 - 0.5 and W - 0.5 sit half a point in, so the bottom and right edges stay
    // inside the W / 2-tall cell.
    setLines({QRectF(0, 0, W, 0.5), QRectF(0, W / 4, W, 0.5), QRectF(0, W / 2 - 0.5, W, 0.5),
              QRectF(0, 0, 0.5, W / 2), QRectF(W / 4, 0, 0.5, W / 2), QRectF(W / 2, 0, 0.5, W / 2),
              QRectF(3 * W / 4, 0, 0.5, W / 2), QRectF(W - 0.5, 0, 0.5, W / 2)});
}

QRectF RecommendMarketCell::tileFrame(int index, qreal width)
{
    const qreal side = width / 4;
    // Tile 5 is column 1, row 1, so for W = 320 its frame is (80, 80, 80, 80).
    return QRectF((index % 4) * side, (index / 4) * side, side, side);
}

void RecommendMarketCell::layoutSubviews()
{
    RecommendBaseCell::layoutSubviews();
    fillTiles(placeholder);
}
