/*
 * Turns a reply's JSON list into a page that only records where its object elements sit, and
 * builds each item's model the first time value reads it, caching it in the page that every copy
 * shares. append chains pages by storing where each page's first item falls in the running count.
 */
#include "catalogue/GoodsItems.h"

#include <QJsonObject>

#include <algorithm>

GoodsItems GoodsItems::fromJson(const QJsonValue &list)
{
    GoodsItems items;
    if (!list.isArray())
        return items;
    auto page = std::make_shared<Page>();
    page->array = list.toArray();
    page->positions.reserve(size_t(page->array.size()));
    // The elements' types are read in place, without a value made for each.
    int position = 0;
    for (auto it = page->array.constBegin(); it != page->array.constEnd(); ++it, ++position)
        if ((*it).isObject())
            page->positions.push_back(position);
    if (page->positions.empty())
        return items;
    // One null slot per object element; value fills a slot the first time its item is read.
    page->built.resize(page->positions.size());
    items.m_pages.push_back(std::move(page));
    items.m_starts.push_back(0);
    items.m_size = int(items.m_pages.front()->positions.size());
    return items;
}

NewGoodsDetailModelPtr GoodsItems::value(int index) const
{
    if (index < 0 || index >= m_size)
        return nullptr;
    // The last page starting at or before the index.
    const auto start = std::upper_bound(m_starts.begin(), m_starts.end(), index) - 1;
    Page &page = *m_pages[size_t(start - m_starts.begin())];
    const size_t offset = size_t(index - *start);
    NewGoodsDetailModelPtr &model = page.built[offset];
    if (!model)
        model = NewGoodsDetailModel::fromJson(page.array.at(page.positions[offset]).toObject());
    return model;
}

void GoodsItems::append(const GoodsItems &more)
{
    for (size_t i = 0; i < more.m_pages.size(); ++i) {
        m_pages.push_back(more.m_pages[i]);
        // Shifts the starts of more by the items already held: with 20 held, starts {0, 15} become
        // {20, 35}.
        m_starts.push_back(m_size + more.m_starts[i]);
    }
    m_size += more.m_size;
}

QList<NewGoodsDetailModelPtr> GoodsItems::toList() const
{
    QList<NewGoodsDetailModelPtr> list;
    list.reserve(m_size);
    for (const NewGoodsDetailModelPtr &item : *this)
        list.append(item);
    return list;
}
