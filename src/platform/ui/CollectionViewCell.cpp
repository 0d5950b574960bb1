/*
 * Keeps a cell's selection and highlight flags and its content view; reuse clears both flags, and
 * every resize stretches the content view over the whole cell.
 */
#include "platform/ui/CollectionViewCell.h"

#include <QResizeEvent>

CollectionViewCell::CollectionViewCell(QWidget *parent)
    : CollectionReusableView(parent), m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
}

void CollectionViewCell::prepareForReuse()
{
    CollectionReusableView::prepareForReuse();
    // Reset here so that a pooled cell carries no selection or highlight from the item it showed
    // before.
    m_selected = false;
    m_highlighted = false;
}

void CollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionReusableView::resizeEvent(event);
    m_contentView->setGeometry(rect());
}
