#pragma once

#include "catalogue/CategoryModel.h"
#include "platform/ui/CollectionViewCell.h"

#include <QString>

class QLabel;

// A tile of the filter panel: an option's name in a rounded box, white with a grey border, or
// filled with the accent colour while the option is chosen.
class FilterCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("FilterCell"); }

    explicit FilterCell(QWidget *parent = nullptr);

    // Shows the option, drawn chosen or not.
    void setOption(const CategoryModel &option, bool chosen);
    CategoryModel option() const { return m_option; }
    bool isChosen() const { return m_chosen; }
    QLabel *label() const { return m_label; }
    QWidget *box() const { return m_box; }

private:
    CategoryModel m_option;
    bool m_chosen = false;
    QWidget *m_box = nullptr;
    QLabel *m_label = nullptr;
};
