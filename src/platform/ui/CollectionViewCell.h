/*
 * Declares the cell type. Its views go in a child content view, and its selected and highlighted
 * flags are only stored by these base setters, which subclasses can override to show the state.
 */
#pragma once

#include "platform/ui/CollectionReusableView.h"

// One item. Subclasses put their views into contentView(), which always fills the cell.
class CollectionViewCell : public CollectionReusableView
{
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget *parent = nullptr);

    QWidget *contentView() const { return m_contentView; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Created in the constructor as a child of the cell, so the cell owns it and it is never null.
    QWidget *m_contentView;
    bool m_selected = false;
    bool m_highlighted = false;
};
