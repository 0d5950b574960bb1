#pragma once

#include "catalogue/NewGoodsDetailModel.h"
#include "platform/ui/CollectionViewCell.h"

#include <QRectF>
#include <QString>

class ImageView;
class QLabel;

// The tile of the goods list's two-column grid: picture, name, price, and the marks for discount,
// several variants and sold out. The layout is fixed at creation from the tile's width and the
// screen's; every new item refills all of it, so a reused tile never keeps the marks of the item
// it showed before.
class SearchCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("SearchCell"); }
    // The grid's tile size for the current screen: S * 150 / 320 by S * 219 / 320.
    static QRectF defaultFrame();

    // Laid out for defaultFrame(), which is what the goods list's grid gives each tile.
    explicit SearchCell(QWidget *parent = nullptr);
    explicit SearchCell(const QRectF &frame, QWidget *parent = nullptr);

    NewGoodsDetailModelPtr model() const { return m_model; }
    // The item already held does nothing; any other is kept and shown at once (null shows an
    // empty tile).
    void setModel(NewGoodsDetailModelPtr model);

    ImageView *imgView() const { return m_imgView; }
    ImageView *discountImageView() const { return m_discountImageView; }
    QLabel *mgsLabel() const { return m_mgsLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *priceLabel2() const { return m_priceLabel2; }
    QWidget *singletonView() const { return m_singletonView; }
    QLabel *singletonPriceLabel() const { return m_singletonPriceLabel; }
    ImageView *soldout() const { return m_soldout; }
    // The badge's price line as plain text ("￥39起"); its label holds it as rich text.
    QString singletonPriceText() const { return m_singletonPriceText; }

private:
    void fill();
    void fillSingletonPrice(const Money &premoney);

    NewGoodsDetailModelPtr m_model;
    ImageView *m_imgView = nullptr;
    ImageView *m_discountImageView = nullptr;
    QLabel *m_mgsLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_priceLabel2 = nullptr;
    QWidget *m_singletonView = nullptr;
    QLabel *m_singletonPriceLabel = nullptr;
    ImageView *m_soldout = nullptr;
    QString m_singletonPriceText;
};
