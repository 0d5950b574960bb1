#pragma once

#include "cart/ConfirmInvoiceDetailModel.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>

#include <optional>

class ImageView;

// The read-only goods row of the order confirmation, the order detail and the logistics screen:
// picture with the discount badge, name, chosen variant, price and quantity, in a row of 80.
class CartGoodsCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "CartGoodsCell";
    static constexpr qreal rowHeight = 80;

    explicit CartGoodsCell(QWidget *parent = nullptr);

    // A line of the confirmation or the order detail: a short price text is shown as it came.
    // The row reads the line's sku, price and num.
    void setModel(const ConfirmInvoiceDetailModel &line);
    // A line of the logistics screen (a PackageGoodsModel), which always shows the price with two
    // decimals; it takes precedence over setModel.
    void setPackageModel(const ConfirmInvoiceDetailModel &line);

    void prepareForReuse() override;
    void layoutSubviews() override;

    // The price as the row shows it; `fromPackage` for the logistics screen's rule. A price that
    // cannot be read shows as such ("￥--"), never as a smaller amount.
    static QString priceText(const QString &price, bool fromPackage);
    // 20 for a name on one line, 35 on two, 50 when wider than two lines, at label width `width`.
    static int nameHeight(const QString &name, int width);

    ImageView *pictureView() const { return m_picture; }
    ImageView *discountBadge() const { return m_discount; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *variantLabel() const { return m_variantLabel; }
    QLabel *priceLabel() const { return m_price; }
    QLabel *numLabel() const { return m_num; }

private:
    void fill();

    std::optional<ConfirmInvoiceDetailModel> m_model;
    std::optional<ConfirmInvoiceDetailModel> m_packageModel;
    ImageView *m_picture = nullptr;
    ImageView *m_discount = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_variantLabel = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_num = nullptr;
};
