#pragma once

#include "home/CarzyRushDetailModel.h"
#include "platform/ui/TableViewCell.h"

#include <QColor>
#include <QString>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class ImageView;
class QLabel;
class QPushButton;

// One goods row of a flash-sale session: picture, the session's tag before the name, the sales
// bar, the flash-sale and market prices and the buy button, whose text and colour follow the
// session's state. Everything is set again at each layout, so a reused row never keeps what the
// row before it showed.
class CarzyRushCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString reuseIdentifier() { return QStringLiteral("CarzyRushCell"); }
    static constexpr qreal rowHeight = 100;
    static inline const QColor greyBackground{238, 238, 238};
    static inline const QColor greyTitle{137, 137, 137};

    explicit CarzyRushCell(QWidget *parent = nullptr);

    const std::optional<CarzyRushDetailModel> &model() const { return m_model; }
    void setModel(const CarzyRushDetailModel &model) { m_model = model; }
    QString labelName() const { return m_labelName; }
    void setLabelName(const QString &labelName) { m_labelName = labelName; }
    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    void setClickButton(std::function<void(const CarzyRushDetailModel &)> block) { m_clickButton = std::move(block); }

    // Shows the goods: picture, texts, the bar (animated from empty) and the button.
    void layoutSubviews() override;
    // The buy button's tap: reaches clickButton only while the item can be bought.
    void click();
    // The item can be bought: the session runs and the item is not sold out.
    bool isBuyable() const;

    // Parts, for tests.
    ImageView *imgView() const { return m_imgView; }
    QLabel *labelLabel() const { return m_labelLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *gross() const { return m_gross; }
    QWidget *sales() const { return m_sales; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *marketpriceLabel() const { return m_marketpriceLabel; }
    QPushButton *button() const { return m_button; }
    // The indent of the name's first line: the tag's width plus 2, or 0 without a tag.
    qreal titleIndent() const { return m_titleIndent; }
    // The width the bar grows to, and the button's colours.
    qreal salesTargetWidth() const { return m_salesTarget; }
    QColor buttonBackground() const { return m_buttonBackground; }
    QColor buttonTitleColor() const { return m_buttonTitleColor; }

    // The filled share of the track for a progress and a session status: from empty in a session
    // still to come, from a tenth-part head start otherwise; the progress held to 0-100.
    static qreal salesShare(double sellprogress, const QString &status);

private:
    void layoutTag();
    void layoutButton();
    void setButton(const QString &title, const QColor &background, const QColor &titleColor);

    std::optional<CarzyRushDetailModel> m_model;
    QString m_labelName;
    QString m_status;
    std::function<void(const CarzyRushDetailModel &)> m_clickButton;

    ImageView *m_imgView;
    QLabel *m_labelLabel;
    QLabel *m_titleLabel;
    QWidget *m_gross;
    QWidget *m_sales;
    QLabel *m_priceLabel;
    QLabel *m_marketpriceLabel;
    QPushButton *m_button;
    QVariantAnimation m_salesAnimation;
    qreal m_titleIndent = 0;
    qreal m_salesTarget = 0;
    QColor m_buttonBackground;
    QColor m_buttonTitleColor;
};
