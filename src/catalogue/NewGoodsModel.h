#pragma once

#include "catalogue/GoodsItems.h"
#include "catalogue/NewGoodsDetailModel.h"

#include <QJsonValue>
#include <QList>
#include <QString>

// One page of a goods list: the "msg" payload of the goods-list endpoints, with its page
// counters and its items in display order.
class NewGoodsModel
{
public:
    // Anything but an object gives an empty page; list elements that are not objects are skipped.
    // The items' models are built when first read (see GoodsItems).
    static NewGoodsModel fromJson(const QJsonValue &msg);

    // As delivered, numbers as their decimal text.
    QString records() const { return m_records; }
    QString pages() const { return m_pages; } // number of pages of the whole list
    void setPages(const QString &pages) { m_pages = pages; }
    QString page() const { return m_page; }   // this page's number, the first being 1
    void setPage(const QString &page) { m_page = page; }
    QString paging() const { return m_paging; }

    // page and pages as integers; 0 when missing or not a number.
    int pageNumber() const;
    int pagesNumber() const;

    const GoodsItems &items() const { return m_items; }
    // Every item's model, all built now.
    QList<NewGoodsDetailModelPtr> list() const { return m_items.toList(); }
    // Whether the reply's "list" was an array at all (even an empty one): a page without one is
    // a malformed reply rather than an empty result.
    bool listIsArray() const { return m_listIsArray; }

private:
    QString m_records;
    QString m_pages;
    QString m_page;
    QString m_paging;
    GoodsItems m_items;
    bool m_listIsArray = false;
};
