#pragma once

#include "home/BandRedModel.h"
#include "home/RecommendBaseCell.h"

// One row of the home's brand section: the brand's picture across the width over a grey strip.
// A tap selects the row (the channel opens the brand).
class RecommendHotCell : public RecommendBaseCell
{
    Q_OBJECT
public:
    explicit RecommendHotCell(const QString &reuseIdentifier = QStringLiteral("Brand_Cell"), QWidget *parent = nullptr);

    static qreal cellHeight(qreal width) { return width * 180 / 320; }
    static QRectF pictureFrame(qreal width) { return QRectF(0, 0, width, width * 175 / 320); }

    BandRedModelPtr model() const { return m_model; }
    // Draws the brand; the brand shown already changes nothing.
    void setModel(const BandRedModelPtr &model);

    ImageView *imageView() const { return m_imageView; }

    void layoutSubviews() override;

private:
    BandRedModelPtr m_model;
    ImageView *m_imageView;
};
