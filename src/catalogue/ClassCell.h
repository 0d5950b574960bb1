#pragma once

#include "catalogue/ClassModel.h"
#include "platform/ui/TableViewCell.h"

class QLabel;

// A row of the category screen's left list: the name of a level-one category, in the accent
// colour while it is the category shown.
class ClassCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("ClassCell"); }
    static constexpr int rowWidth = 75;
    static constexpr int rowHeight = 50;

    explicit ClassCell(QWidget *parent = nullptr);

    ClassModelPtr model() const { return m_model; }
    void setModel(ClassModelPtr model);
    QLabel *className() const { return m_className; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

private:
    ClassModelPtr m_model;
    QLabel *m_className = nullptr;
    bool m_chosen = false;
};
