#pragma once

#include "platform/ui/TableViewCell.h"

#include <QString>

class ImageView;
class QLabel;

// A menu row of the member centre: a 20-point icon, the title and, on the right, an optional
// message in the shop's pink (the customer-service number).
class MyTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char *reuseIdentifier = "MyTableViewCell";

    // One row of the menu: the icon's picture name and the title.
    struct Row {
        QString image;
        QString name;
        friend bool operator==(const Row &a, const Row &b) { return a.image == b.image && a.name == b.name; }
    };

    explicit MyTableViewCell(QWidget *parent = nullptr);

    const Row &dic() const { return m_dic; }
    void setDic(const Row &row);
    QLabel *messageLabel() const { return m_messageLabel; }
    QLabel *titleLabel() const { return m_title; }
    ImageView *iconView() const { return m_icon; }

    void prepareForReuse() override;

private:
    Row m_dic;
    ImageView *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_messageLabel = nullptr;
};
