/*
 * Turns the order list's tab number into the request's "status" filter and the text shown when
 * that tab has no orders, and builds each request's parameters from the current tab and a ticket's
 * page. Changing the tab replaces the query.
 */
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
    // Indexed from firstTab, so tab 1 gets the blank word and reads "您还没有订单", while tab 3 gets
    // "待收货"; any other number also gets the blank word.
    const QString word = isTab(tab) ? QString::fromUtf8(words[tab - firstTab]) : QString();
    return QStringLiteral("您还没有%1订单").arg(word);
}

bool OrderListQuery::setTab(int tab)
{
    // Choosing the tab already set returns false, so the caller neither clears nor reloads.
    if (!isTab(tab) || tab == m_tab)
        return false;
    m_tab = tab;
    // The pages shown are of the other tab: none of their replies is taken any more.
    replaceQuery();
    return true;
}

QVariantMap OrderListQuery::requestParameters(const Ticket &ticket) const
{
    return {{QStringLiteral("status"), statusFilter(m_tab)}, {QStringLiteral("page"), QString::number(ticket.page)}};
}
