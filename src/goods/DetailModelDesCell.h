#pragma once

#include "goods/DetailModelDesCellModel.h"
#include "platform/ui/TableViewCell.h"

class ImageView;
class QLabel;

// The summary row at the top of the variant sheet: the variant's picture with the discount band,
// its price (or that the chosen values name no SKU) and the chosen values with the quantity.
class DetailModelDesCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("DetailModelDesCell"); }
    static constexpr qreal cellHeight = 75;
    static QString placeholderName() { return QStringLiteral("empty290-290"); }

    explicit DetailModelDesCell(Style style = Style::Default, const QString &reuseIdentifier = identifier(),
                                QWidget *parent = nullptr);

    DetailModelDesCellModel model() const { return m_model; }
    void setModel(const DetailModelDesCellModel &model);

    ImageView *imgView() const { return m_imgView; }
    ImageView *isDiscountImageView() const { return m_isDiscountImageView; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *attrbuteLabel() const { return m_attrbuteLabel; }

private:
    DetailModelDesCellModel m_model;
    ImageView *m_imgView = nullptr;
    ImageView *m_isDiscountImageView = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_attrbuteLabel = nullptr;
};
