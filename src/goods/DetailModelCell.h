#pragma once

#include "platform/ui/TableViewCell.h"

class QLabel;

// The goods page's chosen-variant row: the chosen values and the quantity ("红色 XL *2"), with an
// arrow; the page opens the variant sheet when the row is tapped.
class DetailModelCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("DetailModelCell"); }
    static constexpr qreal cellHeight = 50;

    explicit DetailModelCell(QWidget *parent = nullptr);

    QLabel *attrbuteNumLabel() const { return m_attrbuteNumLabel; }
    // The text the page composes (VariantRule::chosenText); a long one shrinks to fit the label.
    void setChosenText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_attrbuteNumLabel = nullptr;
};
