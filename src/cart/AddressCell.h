#pragma once

#include "cart/AddressModel.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>

class ImageView;

// The address row of the address list (managing or choosing) and, display-only, of the order
// confirmation and the order detail: name, mobile number, region and street, identity card.
class AddressCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "AddressCell";
    // The looks: 2 choosing the order's address, 3 display only, anything else managing.
    enum CellType { ManageType = 1, ChooseType = 2, DisplayType = 3 };

    explicit AddressCell(QWidget *parent = nullptr);

    const AddressModel &model() const { return m_model; }
    void setModel(const AddressModel &model);
    int cellType() const { return m_cellType; }
    void setCellType(int type);

    // The row's height for an address: 80, or 95 when its address text needs two lines.
    static qreal heightForModel(const AddressModel &model);
    // "%1%2" of the region and the street.
    static QString addressText(const AddressModel &model);

    void layoutSubviews() override;

    QWidget *bgView() const { return m_bgView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *phoneLabel() const { return m_phoneLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QLabel *idLabel() const { return m_idLabel; }
    ImageView *defaultImage() const { return m_defaultImage; }

private:
    static bool needsTwoLines(const AddressModel &model);
    void setTextColours(const QColor &nameAndPhone, const QColor &rest);

    AddressModel m_model;
    int m_cellType = ManageType;
    QWidget *m_topStrip = nullptr;
    QWidget *m_bgView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_idLabel = nullptr;
    ImageView *m_defaultImage = nullptr;
    QWidget *m_line2 = nullptr;
};
