#pragma once

#include "goods/AttrbuteFrameModel.h"
#include "goods/AttributeModel.h"
#include "goods/DetailAttrbuteCellDelegate.h"
#include "platform/foundation/DelegateRef.h"
#include "platform/ui/TableViewCell.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>

#include <optional>

class QLabel;

// One attribute row of the variant sheet: the attribute's name and a button per value, at the
// frames laid out when the goods was loaded. The selected value shows the checked look; every
// button stays enabled. A tap selects at once and tells the delegate, which refills the row.
class DetailAttrbuteCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("DetailAttrbuteCell"); }
    // Buttons are 25 high on lines 35 apart; the row ends 12.5 below the last line.
    static qreal heightFor(const QList<AttrbuteFrameModel> &data);

    explicit DetailAttrbuteCell(Style style = Style::Default, const QString &reuseIdentifier = identifier(),
                                QWidget *parent = nullptr);

    // Replaces the buttons; the one whose value is `defaultModel` (same attr_val_id) is selected,
    // none when no value matches.
    void setAttrList(const QList<AttrbuteFrameModel> &data, const std::optional<AttributeModel> &defaultModel);

    QList<AttrbuteFrameModel> data() const { return m_data; }
    // The buttons in the order of data(); a button is isChecked() when it shows the selected look.
    QList<QAbstractButton *> buttons() const { return m_buttons; }
    QAbstractButton *selectedButton() const { return m_selectedButton; }
    QLabel *classLabel() const { return m_classLabel; }
    QWidget *attrBgView() const { return m_attrBgView; }

    DetailAttrbuteCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(DetailAttrbuteCellDelegate *delegate) { m_delegate = DelegateRef<DetailAttrbuteCellDelegate>(delegate); }

    // The buttons' action.
    void clickButton(QAbstractButton *button);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_classLabel = nullptr;
    QWidget *m_attrBgView = nullptr;
    QList<AttrbuteFrameModel> m_data;
    std::optional<AttributeModel> m_defaultAttrModel;
    QList<QAbstractButton *> m_buttons;
    QPointer<QAbstractButton> m_selectedButton;
    DelegateRef<DetailAttrbuteCellDelegate> m_delegate;
};
