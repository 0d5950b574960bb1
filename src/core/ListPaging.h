#pragma once

#include <QtGlobal>

#include <optional>

// The paging of a list whose query can be replaced: which page to ask for next, whether the
// load-more footer shows, and which replies may still be shown. Every request gets a ticket naming
// the generation of the query and the page it asked for; the generation goes up with every
// first-page request and every change of the query, so a reply to a replaced query or to an
// overtaken first page is dropped, a page is never shown as another, and no page is appended
// twice. The lists' own query classes build on it and add what they send.
class ListPaging
{
public:
    struct Ticket
    {
        quint64 generation = 0;
        int page = 0;
    };

    // Whether a list showing `page` of `pages` has no further page: also when either is missing
    // (0) or garbled, so a bad count never asks for pages that do not exist.
    static bool isLastPage(int page, int pages);

    // The query changed: no reply asked for before is taken any more, and the pages shown are
    // not continued.
    void replaceQuery() { ++m_generation; }

    // A first page of the current query is about to be sent.
    Ticket beginFirstPage();
    // The page after the one shown, or nothing when there is none to ask for (no page of the
    // current query is shown, or the shown one was the last).
    std::optional<Ticket> beginNextPage() const;

    // Whether a reply (or failure) for the ticket may still be shown: a first page while its
    // query is the current one; page n + 1 only while the list shows pages 1 to n of it.
    bool isCurrent(const Ticket &ticket) const;

    // A current reply was shown, whose payload said it is page `replyPage` of `pages`. The page
    // shown is the one asked for, so a garbled page number cannot make the list ask again for a
    // page it shows.
    void acceptPage(const Ticket &ticket, int replyPage, int pages);
    // A current reply was refused by the server: a first page leaves the list empty and not
    // loaded; a further page leaves the list as it was, to be asked for again.
    void acceptRefusal(const Ticket &ticket);

    // Whether a first page has been shown (and not replaced by a refused first page).
    bool isLoaded() const { return m_loaded; }
    // The page number the list shows last (0 for none).
    int shownPage() const { return m_shownPage; }
    // The load-more footer is hidden unless a further page of the current query can be asked for.
    bool footerHidden() const { return !beginNextPage().has_value(); }

    quint64 generation() const { return m_generation; }

private:
    quint64 m_generation = 0;
    // Which generation the shown pages belong to, the last page shown and what its reply said.
    quint64 m_shownGeneration = 0;
    int m_shownPage = 0;
    int m_replyPage = 0;
    int m_pages = 0;
    bool m_loaded = false;
};
