#pragma once

#include "core/ListPaging.h"

#include <QString>
#include <QVariantMap>

// What the order list asks the server for, and which of its replies it may still show.
//
// The tab (1 全部, 2 待付款, 3 待收货, 4 已完成) chooses the "status" filter; the paging, with the
// tickets that drop a reply for a replaced tab or an overtaken first page, is ListPaging's.
class OrderListQuery : public ListPaging
{
public:
    static constexpr int firstTab = 1;
    static constexpr int lastTab = 4;

    static bool isTab(int tab) { return tab >= firstTab && tab <= lastTab; }
    // The "status" sent for a tab; empty for a number that is no tab.
    static QString statusFilter(int tab);
    // The list's text when a tab has no orders: "您还没有%1订单" with the tab's word.
    static QString emptyText(int tab);

    // The tab whose filter is sent; a new list asks for 待付款 until a tab is chosen.
    int tab() const { return m_tab; }
    // Changes the filter; a number that is no tab leaves it as it is. True when it changed.
    bool setTab(int tab);

    // {"status", "page"} of the ticket.
    QVariantMap requestParameters(const Ticket &ticket) const;

private:
    int m_tab = 2;
};
