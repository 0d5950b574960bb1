#pragma once

#include "cart/BonusModel.h"
#include "platform/ui/TableViewCell.h"

#include <optional>

class ImageView;
class QLabel;

// One red packet as a card: the amount, its condition, its validity and scope, in the look of
// its tab (not yet used, used, expired).
class RedPacketCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "RedPacketCell";
    static constexpr int rowHeight = 120;

    explicit RedPacketCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                           QWidget *parent = nullptr);

    // 0 not yet used, 1 used, 2 expired.
    int redStatus() const { return m_redStatus; }
    void setRedStatus(int redStatus);
    const std::optional<BonusModel> &model() const { return m_model; }
    void setModel(const BonusModel &model);

    // "(购买立减)" for a minimum of at most 1.5 yuan (or none), else "(满%@元可用)" as sent.
    static QString conditionText(const BonusModel &model);

    QWidget *bgView() const { return m_bgView; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *isUsedLabel() const { return m_isUsedLabel; }
    QLabel *unusedLabel() const { return m_unusedLabel; }
    ImageView *xuxian() const { return m_xuxian; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *catenameLabel() const { return m_catenameLabel; }
    ImageView *isUsedImageView() const { return m_isUsedImageView; }

protected:
    void layoutSubviews() override;

private:
    int m_redStatus = 0;
    std::optional<BonusModel> m_model;
    QWidget *m_bgView = nullptr;
    QLabel *m_moneyLabel = nullptr;
    QLabel *m_isUsedLabel = nullptr;
    QLabel *m_unusedLabel = nullptr;
    ImageView *m_xuxian = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_catenameLabel = nullptr;
    ImageView *m_isUsedImageView = nullptr;
};
