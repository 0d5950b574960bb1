#pragma once

#include "catalogue/NewGoodsDetailModel.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

#include <iterator>
#include <memory>
#include <vector>

// The goods items of one or more goods-list pages, in the order of their replies. Reading a reply
// only notes where its items are; an item's model is built the first time it is read (a tile shows
// it) and kept, so a reply of thousands of items costs little more than its JSON, and an item read
// twice is the same model. Copies share the built models.
class GoodsItems
{
public:
    GoodsItems() = default;
    // The object elements of a reply's "list", in order; anything else in it is skipped, and a
    // value that is not an array gives no items.
    static GoodsItems fromJson(const QJsonValue &list);

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // The item at `index`, built now if it was not yet; null when out of range.
    NewGoodsDetailModelPtr value(int index) const;
    // The items of `more` after these.
    void append(const GoodsItems &more);
    void clear() { *this = GoodsItems(); }
    // Every item, all built now.
    QList<NewGoodsDetailModelPtr> toList() const;

    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = NewGoodsDetailModelPtr;
        using difference_type = int;
        using pointer = void;
        using reference = NewGoodsDetailModelPtr;
        const_iterator(const GoodsItems *items, int index) : m_items(items), m_index(index) {}
        NewGoodsDetailModelPtr operator*() const { return m_items->value(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const GoodsItems *m_items;
        int m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

private:
    // The items of one reply: its array, where in it the objects are, and the models built so far.
    struct Page
    {
        QJsonArray array;
        std::vector<int> positions;
        std::vector<NewGoodsDetailModelPtr> built;
    };

    std::vector<std::shared_ptr<Page>> m_pages;
    std::vector<int> m_starts; // index of each page's first item
    int m_size = 0;
};
