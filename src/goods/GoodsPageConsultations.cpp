#include "goods/GoodsPageConsultations.h"

#include "goods/GoodsPageSections.h"
#include "platform/ui/Screen.h"

#include <optional>

GoodsPageConsultations::GoodsPageConsultations(BaseViewController *page) : m_load(page)
{
    // A page that fails says so; the rows already shown stay.
    m_load.setPayload(ScreenLoad::Payload::ObjectWithList);
    m_load.setChecksNetwork(true);
    m_load.setFinished([this] { finished(); });
}

void GoodsPageConsultations::startOver(const QString &goodsID)
{
    m_goodsID = goodsID;
    m_consults.clear();
    m_section = GoodsPageSections::consultSection(m_consults);
    m_currentPage = 1;
    m_pages = 0;
    m_paging.replaceQuery();
    m_load.drop();
}

void GoodsPageConsultations::requestNextPage()
{
    if (const std::optional<ListPaging::Ticket> next = m_paging.beginNextPage())
        requestPage(next->page);
    else
        emit loadEnded();
}

void GoodsPageConsultations::requestPage(int page)
{
    if (m_goodsID.isEmpty()) {
        emit loadEnded();
        return;
    }
    // One page at a time: the reply on its way serves a second tap as well.
    if (m_load.isLoading())
        return;
    // Only the first page or the one after those shown: never a page the list has, nor one
    // it cannot follow on from.
    std::optional<ListPaging::Ticket> ticket;
    if (page == 1)
        ticket = m_paging.beginFirstPage();
    else if (const std::optional<ListPaging::Ticket> next = m_paging.beginNextPage(); next && next->page == page)
        ticket = next;
    if (!ticket) {
        emit loadEnded();
        return;
    }
    m_shown = false;
    const ListPaging::Ticket asked = *ticket;
    m_load.send(QStringLiteral("/counse/index"), {{QStringLiteral("product_id"), m_goodsID}, {QStringLiteral("page"), page}},
                [this, asked](const QJsonValue &msg) { return shown(asked, msg); });
}

bool GoodsPageConsultations::shown(const ListPaging::Ticket &ticket, const QJsonValue &msg)
{
    if (!m_paging.isCurrent(ticket))
        return true; // asked for a goods or a list that is no longer shown
    const ConsultPage received = ConsultPage::fromJson(msg, Screen::width());
    if (received.page > 0 && received.page != ticket.page) {
        // Another page than the one asked for: not shown, and the list is not continued.
        m_paging.replaceQuery();
        emit pagingStopped();
        return false;
    }
    // A reply without its number is the page that was asked for.
    m_paging.acceptPage(ticket, ticket.page, received.pages);
    if (ticket.page == 1)
        m_consults = received.list;
    else
        m_consults += received.list;
    m_shown = true;
    m_section = GoodsPageSections::consultSection(m_consults);
    m_currentPage = ticket.page;
    m_pages = received.pages;
    emit pageShown();
    return true;
}

void GoodsPageConsultations::finished()
{
    emit loadEnded();
    if (!m_shown && m_consults.isEmpty())
        emit noneLoaded(ScreenLoad::failedRequestText(ScreenLoad::refusalFallbackText()));
}
