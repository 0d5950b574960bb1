#pragma once

#include "core/ListPaging.h"
#include "core/ScreenLoad.h"
#include "goods/ConsultModel.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class BaseViewController;

// The consultations of the goods a page shows: their pages from "/counse/index", asked for one at
// a time, and the tab section that lists them under the "发起咨询" row. It tells the page by its
// signals what came of each page; what the table shows, and when, is the page's.
//
// A member of its page: made with it, gone with it. Its loading cover and toasts are the page's.
class GoodsPageConsultations : public QObject
{
    Q_OBJECT
public:
    explicit GoodsPageConsultations(BaseViewController *page);

    // A goods has loaded (none while `goodsID` is empty): none of its consultations is loaded yet,
    // and a page asked for the goods before is dropped.
    void startOver(const QString &goodsID);

    const QList<ConsultModel> &consults() const { return m_consults; }
    // The consultations tab's section: the "发起咨询" row, then one row per consultation loaded.
    QVariantMap section() const { return m_section; }
    // The number of the page last loaded (1 before any), and the page count its reply gave.
    int currentPage() const { return m_currentPage; }
    int pages() const { return m_pages; }
    // Whether no further page can be asked for: the load-more footer is hidden then.
    bool footerHidden() const { return m_paging.footerHidden(); }

    // Loads page `page`: the first, or the one after those loaded, never another. While a page is
    // on its way, that one answers this call as well.
    void requestPage(int page);
    // The page after those loaded, when there is one.
    void requestNextPage();

signals:
    // A page has come: consults() and section() hold it.
    void pageShown();
    // Nothing more comes of the page asked for (or none was asked for): the load-more footer ends.
    void loadEnded();
    // The page asked for did not come and no consultation is loaded; `failure` says why.
    void noneLoaded(const QString &failure);
    // The server answered with another page than the one asked for: the list is not continued, so
    // that a server answering so is not asked the same page again and again.
    void pagingStopped();

private:
    bool shown(const ListPaging::Ticket &ticket, const QJsonValue &msg);
    void finished();

    QString m_goodsID;
    QList<ConsultModel> m_consults;
    QVariantMap m_section;
    int m_currentPage = 1;
    int m_pages = 0;
    // Which page to ask for next, and which replies may still be shown.
    ListPaging m_paging;
    // Whether the load on its way (or last ended) was shown.
    bool m_shown = false;
    ScreenLoad m_load;
};
