#pragma once

#include "goods/GoodsDetailModel.h"
#include "platform/ui/TableViewCell.h"

class QLabel;

// The goods page's first row: the goods name and, under it, its short description, each
// centred between 10-point margins. The page measures the two heights once per goods load
// (heightsForModel) and hands them back with every refill.
class DetailDescriptionCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("DetailDescriptionCell"); }

    struct Heights
    {
        qreal titleHeight = 50;
        qreal desHeight = 0;
        qreal cellHeight() const { return titleHeight + desHeight; }
    };
    // For the current screen width: the name's wrapped height at 17 points plus 20 and the
    // description's at 12 points plus 10, both in a box S - 35 wide. Without a description the
    // name has a row of its own, at least 50 high, and the description height is 0.
    static Heights heightsForModel(const GoodsDetailModel &model);

    explicit DetailDescriptionCell(QWidget *parent = nullptr);

    // Shows the goods' name and description in the heights the page measured.
    void setModel(const GoodsDetailModel &model, qreal titleHeight, qreal desHeight);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_nameLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
};
