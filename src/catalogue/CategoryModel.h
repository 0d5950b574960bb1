#pragma once

#include <QList>
#include <QString>

// One option of the goods list's filter panel: a goods type, a brand, a place of origin or a
// shipping warehouse. Which option is chosen is the panel's to know (FilterView), by id, so an
// option list that outlives one panel never carries a choice into the next.
struct CategoryModel
{
    QString ID;
    QString name;

    bool operator==(const CategoryModel &other) const { return ID == other.ID && name == other.name; }
    bool operator!=(const CategoryModel &other) const { return !(*this == other); }
};

using CategoryList = QList<CategoryModel>;
