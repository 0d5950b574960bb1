#pragma once

#include "home/RecommendBaseCell.h"

// The home's category module: four tiles in one row, divided by grey lines.
class RecommendCateCell : public RecommendBaseCell
{
    Q_OBJECT
public:
    static constexpr int tileCount = 4;

    explicit RecommendCateCell(const QString &reuseIdentifier = QStringLiteral("FourCategory_Cell"),
                               QWidget *parent = nullptr);

    static qreal cellHeight(qreal width) { return width * 60 / 320; }
    // Tile i (0 to 3) in content coordinates, for the screen width W.
    static QRectF tileFrame(int index, qreal width);

    void layoutSubviews() override;
};
