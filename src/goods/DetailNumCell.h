#pragma once

#include "platform/ui/TableViewCell.h"

#include "core/PickerSheet.h"

#include <QListWidget>
#include <QPushButton>

#include <functional>

class QAbstractButton;
class QLabel;

// The quantity row of the variant sheet: minus, the count, plus, and a number wheel of 1 to 50
// that opens when the count is tapped. Plus keeps counting past the wheel's 50: the stock is the
// server's to check. Every change is reported as text through goodsNum; the owner refills the
// row with the count it keeps. Goods bought alone ("isalone" "1") have a fixed quantity.
class DetailNumCell : public TableViewCell
{
    Q_OBJECT
public:
    using GoodsNumBlock = std::function<void(const QString &count)>;

    static QString identifier() { return QStringLiteral("DetailNumCell"); }
    static constexpr qreal cellHeight = 50;
    static constexpr int minimumCount = 1;
    // Far beyond what anyone taps to; keeps the count four digits wide, which the count's box
    // holds, and every product of it with a price within bounds.
    static constexpr int maximumCount = 9999;
    static constexpr int wheelMaximum = 50;
    static constexpr int wheelHeight = 180;
    // The count a text stands for: its number within 1 to maximumCount; anything else is 1.
    static int countOf(const QString &text);

    explicit DetailNumCell(Style style = Style::Default, const QString &reuseIdentifier = identifier(),
                           QWidget *parent = nullptr);
    ~DetailNumCell() override;

    // Shows the count (read by countOf); reports nothing.
    void setCount(const QString &count);
    int count() const;
    QString isalone() const { return m_isalone; }
    void setIsalone(const QString &isalone);
    void setGoodsNum(GoodsNumBlock goodsNum) { m_goodsNum = std::move(goodsNum); }

    QAbstractButton *minusButton() const { return m_minusButton; }
    QAbstractButton *addButton() const { return m_addButton; }
    QLabel *countLabel() const { return m_countLabel; }
    // Whether a tap on the count opens the wheel.
    bool isCountTappable() const { return m_tappable; }

    // Actions of the buttons and of the count.
    void addGoods();
    void minusGoods();
    void goodsCount();
    void cancelCount();
    void ensureCount();

    // The wheel's views once built (null before the first opening), and whether it is open.
    QWidget *controlView() const;
    QWidget *countView() const { return m_wheel->countView(); }
    QListWidget *picker() const { return m_wheel->picker(); }
    QPushButton *cancelButton() const { return m_wheel->cancelButton(); }
    QPushButton *ensureButton() const { return m_wheel->ensureButton(); }
    bool isWheelOpen() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showCount(int count);
    void report();
    void updateButtons();
    QWidget *wheelHost() const;

    QAbstractButton *m_minusButton = nullptr;
    QLabel *m_countLabel = nullptr;
    QAbstractButton *m_addButton = nullptr;
    QString m_isalone;
    GoodsNumBlock m_goodsNum;
    bool m_tappable = true;

    // The wheel lives in the screen's top view, not in the row; the row deletes it when it goes.
    PickerSheet *m_wheel = nullptr;
};
