#include "member/OrderListQuery.h"

QString OrderListQuery::statusFilter(int tab)
{
    switch (tab) {
    case 1:
        return QStringLiteral("unpaid,paid,send,complete,receive,cancel");
    case 2:
        return QStringLiteral("unpaid");
    case 3:
        return QStringLiteral("paid,send");
    case 4:
        return QStringLiteral("complete,receive");
    default:
        return {};
    }
}

QString OrderListQuery::emptyText(int tab)
{
    static const char *const words[] = {"", "待付款", "待收货", "已完成"};
    const QString word = isTab(tab) ? QString::fromUtf8(words[tab - firstTab]) : QString();
    return QStringLiteral("您还没有%1订单").arg(word);
}

bool OrderListQuery::setTab(int tab)
{
    if (!isTab(tab) || tab == m_tab)
        return false;
    m_tab = tab;
    // The pages shown are of the other tab: none of their replies is taken any more.
    ++m_generation;
    return true;
}

OrderListQuery::Ticket OrderListQuery::beginFirstPage()
{
    ++m_generation;
    return Ticket{m_generation, 1};
}

std::optional<OrderListQuery::Ticket> OrderListQuery::beginNextPage() const
{
    if (m_shownGeneration != m_generation || m_shownPage <= 0 || isLastPage(m_replyPage, m_pages))
        return std::nullopt;
    return Ticket{m_generation, m_shownPage + 1};
}

QVariantMap OrderListQuery::requestParameters(const Ticket &ticket) const
{
    return {{QStringLiteral("status"), statusFilter(m_tab)}, {QStringLiteral("page"), QString::number(ticket.page)}};
}

bool OrderListQuery::isCurrent(const Ticket &ticket) const
{
    if (ticket.generation != m_generation || ticket.page < 1)
        return false;
    return ticket.page == 1 || (m_shownGeneration == m_generation && m_shownPage == ticket.page - 1);
}

void OrderListQuery::acceptPage(const Ticket &ticket, int replyPage, int pages)
{
    if (!isCurrent(ticket))
        return;
    m_shownGeneration = ticket.generation;
    m_shownPage = ticket.page;
    m_replyPage = replyPage;
    m_pages = pages;
}

bool OrderListQuery::isLastPage(int page, int pages)
{
    return page <= 0 || pages <= 0 || page >= pages;
}
