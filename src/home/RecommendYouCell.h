#pragma once

#include "catalogue/NewGoodsDetailModel.h"
#include "home/RecommendBaseCell.h"

class QLabel;

// One goods of the home's "为您推荐": its wide picture, name, price (with the struck market
// price when discounted) and the flag of its place of origin. A tap selects the row (the channel
// opens the goods page).
class RecommendYouCell : public RecommendBaseCell
{
    Q_OBJECT
public:
    explicit RecommendYouCell(const QString &reuseIdentifier = QStringLiteral("Recommend_Cell"), QWidget *parent = nullptr);

    static qreal cellHeight(qreal width) { return width * 210 / 320 + 5; }
    // The price label's text: the yuan sign small and the price large in the theme colour, two
    // blanks, then for discounted goods the market price small, grey and struck through. A
    // missing or unreadable amount is left out.
    static QString priceText(const NewGoodsDetailModel &model);

    std::shared_ptr<const NewGoodsDetailModel> model() const { return m_model; }
    // Draws the goods; the goods shown already changes nothing.
    void setModel(const std::shared_ptr<const NewGoodsDetailModel> &model);

    ImageView *imageView() const { return m_imageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    ImageView *countryImageView() const { return m_countryImageView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<const NewGoodsDetailModel> m_model;
    ImageView *m_imageView;
    QLabel *m_nameLabel;
    QLabel *m_priceLabel;
    ImageView *m_countryImageView;
};
