#pragma once

#include "cart/BonusModel.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QString>

#include <optional>

class ImageView;

// One row of the red-packet chooser: the packet's value and its condition, or the last row
// "不使用红包"; the current choice is drawn pink with white texts.
class InvoiceRedPacketTableCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "InvoiceRedPacketTableCell";
    static constexpr qreal rowHeight = 40;

    explicit InvoiceRedPacketTableCell(QWidget *parent = nullptr);

    // A packet, or none for the row "不使用红包"; `isSelected` marks the current choice.
    void setBonusModel(const std::optional<BonusModel> &bonus, bool isSelected);

    // "%1元" of the packet's amount as the server wrote it; "0元" without a packet.
    static QString moneyText(const std::optional<BonusModel> &bonus);
    // "购买立减%1元" for a packet without a minimum (at most 1.5 yuan), else "满%1元减%2元";
    // "不使用红包" without a packet.
    static QString conditionText(const std::optional<BonusModel> &bonus);

    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *conditionLabel() const { return m_conditionLabel; }
    bool isMarked() const { return m_marked; }

private:
    QLabel *m_moneyLabel = nullptr;
    QLabel *m_conditionLabel = nullptr;
    ImageView *m_dashedLine = nullptr;
    bool m_marked = false;
};
