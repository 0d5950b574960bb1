#pragma once

#include "catalogue/NewGoodsDetailModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

#include <QLabel>
#include <QPointer>

#include <memory>

// One goods tile of the home flash-sale module: picture, discount badge, the session's tag
// before the name, the price and (on discount) the struck market price.
class CarzyCollectionCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit CarzyCollectionCell(QWidget *parent = nullptr);

    std::shared_ptr<const NewGoodsDetailModel> model() const { return m_model; }
    void setModel(const std::shared_ptr<const NewGoodsDetailModel> &model);
    QString labelName() const { return m_labelName; }
    void setLabelName(const QString &labelName);

    QLabel *mgsLabel() const { return m_mgsLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *marketplace() const { return m_marketplace; }
    QLabel *activity() const { return m_activity; }
    ImageView *discountImageView() const { return m_discountImageView; }
    ImageView *imgView() const { return m_imgView; }

private:
    void fill();

    std::shared_ptr<const NewGoodsDetailModel> m_model;
    QString m_labelName;
    QPointer<ImageView> m_imgView;
    QPointer<ImageView> m_discountImageView;
    QPointer<QLabel> m_mgsLabel;
    QPointer<QLabel> m_priceLabel;
    QPointer<QLabel> m_marketplace;
    QPointer<QLabel> m_activity;
};
