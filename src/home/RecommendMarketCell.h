#pragma once

#include "home/RecommendBaseCell.h"

// The home's market module: eight square tiles in two rows of four, divided by grey lines.
class RecommendMarketCell : public RecommendBaseCell
{
    Q_OBJECT
public:
    static constexpr int tileCount = 8;

    explicit RecommendMarketCell(const QString &reuseIdentifier = QStringLiteral("Market_Cell"),
                                 QWidget *parent = nullptr);

    static qreal cellHeight(qreal width) { return width * 160 / 320; }
    // Tile k (0 to 7): row k / 4, column k % 4, side W / 4.
    static QRectF tileFrame(int index, qreal width);

    void layoutSubviews() override;
};
