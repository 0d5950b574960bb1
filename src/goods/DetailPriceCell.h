#pragma once

#include "goods/SkuModel.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <optional>

class ImageView;
class QLabel;
class QPushButton;

// The goods page's price row: the selected SKU's price after "零售价:" or the badge "折扣价:",
// its market price struck through, and the "税费信息" button that opens a note on what the
// price is made of. The note reaches below the row, so while open it is lifted onto the table
// above the rows that follow; every refill closes it.
class DetailPriceCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("DetailPriceCell"); }
    static constexpr qreal cellHeight = 50;

    explicit DetailPriceCell(QWidget *parent = nullptr);
    ~DetailPriceCell() override;

    // No SKU (the chosen values name none) leaves the row without prices. A price or market
    // price that is missing or not an amount is hidden, never shown as a made-up one; both show
    // two decimals.
    void setSkuModel(const std::optional<SkuModel> &skuModel);

    // Opens the tax note when closed, closes it when open.
    void showTaxDetailMessage();
    bool isTaxDetailShown() const { return m_taxShown; }

    QLabel *priceTypeLabel() const { return m_priceTypeLabel; }
    QLabel *discountPriceLabel() const { return m_discountPriceLabel; }
    QLabel *goodsPrice() const { return m_goodsPrice; }
    QLabel *marketPrice() const { return m_marketPrice; }
    QPushButton *taxMsgBtn() const { return m_taxMsgBtn; }
    ImageView *taxMsgImage() const { return m_taxMsgImage; }
    QWidget *taxMsgView() const { return m_taxMsgView; }
    QLabel *taxMsgLabel() const { return m_taxMsgLabel; }

    void prepareForReuse() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void layoutPrices();
    void setTaxShown(bool shown);
    void placeTaxNote();

    QLabel *m_priceTypeLabel = nullptr;
    QLabel *m_discountPriceLabel = nullptr;
    QLabel *m_goodsPrice = nullptr;
    QLabel *m_marketPrice = nullptr;
    QPushButton *m_taxMsgBtn = nullptr;
    ImageView *m_taxMsgImage = nullptr;
    QPointer<QWidget> m_taxMsgView; // may live on the table while open
    QLabel *m_taxMsgLabel = nullptr;
    bool m_taxShown = false;
};
