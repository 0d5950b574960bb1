/*
 * Wraps one browser page around a zoomable scroll view that is kept the size of the cell. The page
 * drops back to 1x whenever the cell is handed out again, so a reused page does not keep the
 * previous photo's zoom.
 */
#include "goods/BrowseCollectionCell.h"

#include "goods/BrowseScrollView.h"

BrowseCollectionCell::BrowseCollectionCell(QWidget *parent) : CollectionViewCell(parent)
{
    setBackgroundColor(Qt::transparent);
    m_scrollView = new BrowseScrollView(contentView());
    m_scrollView->setGeometry(contentView()->rect());
    m_scrollView->show();
}

void BrowseCollectionCell::setImageUrl(const QString &imageUrl)
{
    m_imageUrl = imageUrl;
    m_scrollView->setImageUrl(imageUrl);
}

void BrowseCollectionCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    m_scrollView->setZoomScale(1.0, false);
}

void BrowseCollectionCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // This uses the cell's own rect, so the photo follows every resize of the page.
    m_scrollView->setGeometry(rect());
}
