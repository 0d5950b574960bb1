#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What the order list asks the server for, and which of its replies it may still show.
//
// The tab (1 全部, 2 待付款, 3 待收货, 4 已完成) chooses the "status" filter. Every request gets a
// ticket naming the generation it was made in and the page it asked for; the generation goes up
// with every first-page request and every change of tab, so a reply for a replaced tab or an
// overtaken first page is dropped, and a further page is taken only while the list shows the page
// before it: no page is appended twice.
class OrderListQuery
{
public:
    static constexpr int firstTab = 1;
    static constexpr int lastTab = 4;

    struct Ticket
    {
        quint64 generation = 0;
        int page = 0;
    };

    static bool isTab(int tab) { return tab >= firstTab && tab <= lastTab; }
    // The "status" sent for a tab; empty for a number that is no tab.
    static QString statusFilter(int tab);
    // The list's text when a tab has no orders: "您还没有%1订单" with the tab's word.
    static QString emptyText(int tab);

    // The tab whose filter is sent; a new list asks for 待付款 until a tab is chosen.
    int tab() const { return m_tab; }
    // Changes the filter; a number that is no tab leaves it as it is. True when it changed.
    bool setTab(int tab);

    // A first page of the current tab is about to be sent.
    Ticket beginFirstPage();
    // The page after the one shown, or nothing when there is none to ask for (no page of the
    // current tab is shown, or the shown one was the last).
    std::optional<Ticket> beginNextPage() const;
    // {"status", "page"} of the ticket.
    QVariantMap requestParameters(const Ticket &ticket) const;

    // Whether a reply (or failure) for the ticket may still be shown.
    bool isCurrent(const Ticket &ticket) const;
    // A current "ok" reply was shown; it said it is page `replyPage` of `pages`.
    void acceptPage(const Ticket &ticket, int replyPage, int pages);

    // Whether the list is at its last page (also when a count is missing or garbled, so a bad
    // count never asks for pages that do not exist).
    static bool isLastPage(int page, int pages);
    bool footerHidden() const { return !beginNextPage().has_value(); }
    int shownPage() const { return m_shownPage; }

private:
    int m_tab = 2;
    quint64 m_generation = 0;
    quint64 m_shownGeneration = 0;
    int m_shownPage = 0;
    int m_replyPage = 0;
    int m_pages = 0;
};
