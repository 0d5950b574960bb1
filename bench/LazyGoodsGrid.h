#pragma once

#include "catalogue/GoodsItems.h"
#include "catalogue/SearchCell.h"
#include "support/BenchSupport.h"

// The benchmarks' goods grid set up as the goods list sets up its own: one item size for every
// tile, given by the layout rather than asked of a delegate item by item, and fed from a reply's
// items, each item's model built when its tile first shows it.
class LazyGoodsGrid : public bench::GoodsGrid
{
public:
    LazyGoodsGrid()
    {
        CollectionViewFlowLayout layout;
        layout.setItemSize(SearchCell::defaultFrame().size());
        layout.setSectionInset(EdgeInsets{5, 7.5, 5, 7.5});
        layout.setMinimumLineSpacing(5);
        layout.setMinimumInteritemSpacing(5);
        view()->setCollectionViewLayout(layout);
        view()->setDelegate(nullptr);
    }

    void setItems(GoodsItems items) { m_items = std::move(items); }
    const GoodsItems &items() const { return m_items; }

    int numberOfItemsInSection(CollectionView *, int) override { return m_items.size(); }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override
    {
        auto *cell = static_cast<SearchCell *>(
            collectionView->dequeueReusableCellWithReuseIdentifier(SearchCell::identifier(), indexPath));
        cell->setModel(m_items.value(indexPath.row));
        return cell;
    }

private:
    GoodsItems m_items;
};
