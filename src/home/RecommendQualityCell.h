#pragma once

#include "home/RecommendBaseCell.h"

#include <QStringList>

// The home's picture modules: up to six tiles in one of four layouts (0 quality, 1 hot,
// 2 activity, 3 country). Only tiles that have an item show.
class RecommendQualityCell : public RecommendBaseCell
{
    Q_OBJECT
public:
    static constexpr int tileCount = 6;

    explicit RecommendQualityCell(const QString &reuseIdentifier = QStringLiteral("Quality_Cell"),
                                  QWidget *parent = nullptr);

    // The row's height for a layout type (0 for a type that is none of the four).
    static qreal cellHeight(int cellType, qreal width);
    // The six tile frames and placeholders of a layout type; a tile the layout does not have is
    // an empty rectangle with no placeholder.
    static QList<QRectF> frames(int cellType, qreal width);
    static QStringList placeholders(int cellType);

    int cellType() const { return m_cellType; }
    // Replaces the six frames and placeholders; sent after setData.
    void setCellType(int cellType);
    QList<QRectF> frameArray() const { return m_frameArray; }
    QStringList emptyImages() const { return m_emptyImages; }

    void layoutSubviews() override;

private:
    int m_cellType = 0;
    QList<QRectF> m_frameArray;
    QStringList m_emptyImages;
};
