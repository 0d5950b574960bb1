#pragma once

#include "platform/ui/TableViewCell.h"

class QPushButton;

// The first row of the consultations tab: the "发起咨询" button that opens the question form.
class ConsultCellFirst : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "ConsultCellFirst";

    explicit ConsultCellFirst(QWidget *parent = nullptr);

    QPushButton *consultButton() const { return m_button; }

signals:
    void consultTapped();

private:
    QPushButton *m_button;
};
