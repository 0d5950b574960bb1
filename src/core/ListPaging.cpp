/*
 * Decides from tickets which list replies may still change what is shown: beginFirstPage opens a
 * new generation, beginNextPage asks for the page after the shown one, and acceptPage or
 * acceptRefusal first check isCurrent before recording anything.
 */
#include "core/ListPaging.h"

bool ListPaging::isLastPage(int page, int pages)
{
    return page <= 0 || pages <= 0 || page >= pages;
}

ListPaging::Ticket ListPaging::beginFirstPage()
{
    replaceQuery();
    return Ticket{m_generation, 1};
}

std::optional<ListPaging::Ticket> ListPaging::beginNextPage() const
{
    // For example, showing page 2 whose reply said 2 of 3 gives a ticket for page 3; a reply of 3
    // of 3 gives nothing.
    if (m_shownGeneration != m_generation || m_shownPage <= 0 || isLastPage(m_replyPage, m_pages))
        return std::nullopt;
    return Ticket{m_generation, m_shownPage + 1};
}

bool ListPaging::isCurrent(const Ticket &ticket) const
{
    if (ticket.generation != m_generation || ticket.page < 1)
        return false;
    return ticket.page == 1 || (m_shownGeneration == m_generation && m_shownPage == ticket.page - 1);
}

void ListPaging::acceptPage(const Ticket &ticket, int replyPage, int pages)
{
    if (!isCurrent(ticket))
        return;
    m_shownGeneration = ticket.generation;
    m_shownPage = ticket.page;
    m_replyPage = replyPage;
    m_pages = pages;
    m_loaded = true;
}

void ListPaging::acceptRefusal(const Ticket &ticket)
{
    if (!isCurrent(ticket) || ticket.page != 1)
        return;
    m_shownGeneration = ticket.generation;
    m_shownPage = 0;
    m_replyPage = 0;
    m_pages = 0;
    m_loaded = false;
}
