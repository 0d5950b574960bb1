/*
 * Builds the home's four-tile category row. The constructor adds one tile per quarter of the
 * screen width and draws the dividing hairlines. Each layout pass refills the tiles from the
 * cell's data, using a fixed placeholder picture.
 */
#include "home/RecommendCateCell.h"

#include "platform/ui/Screen.h"

namespace {
const QString placeholder = QStringLiteral("empty160-120");
} // namespace

RecommendCateCell::RecommendCateCell(const QString &reuseIdentifier, QWidget *parent)
    : RecommendBaseCell(reuseIdentifier, parent)
{
    const qreal W = Screen::width();
    const qreal h = cellHeight(W);
    for (int i = 0; i < tileCount; ++i)
        addTile(tileFrame(i, W));
    // There are three vertical lines at the quarter marks, plus top and bottom hairlines. The
    // bottom one starts at h - 0.5, so it stays inside the row.
    setLines({QRectF(W / 4, 0, 0.5, h), QRectF(W / 2, 0, 0.5, h), QRectF(3 * W / 4, 0, 0.5, h),
              QRectF(0, 0, W, 0.5), QRectF(0, h - 0.5, W, 0.5)});
}

QRectF RecommendCateCell::tileFrame(int index, qreal width)
{
    // For W = 320, tile 2 is at x 160, with width 80 and height 60.
    return QRectF(index * width / 4, 0, width / 4, cellHeight(width));
}

void RecommendCateCell::layoutSubviews()
{
    RecommendBaseCell::layoutSubviews();
    fillTiles(placeholder);
}
