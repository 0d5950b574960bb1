#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What a goods list asks the server for, and which of its replies it may still show.
//
// It holds the query (the source keys, then the sort, filter and keyword keys; never "page"),
// the sort bar's state, and the paging of what the list shows. Every request gets a ticket
// naming the generation of the query and the page it asked for; the generation goes up with
// every first-page request and every change of the query, so a reply to a replaced query is
// dropped, a page is never shown as another, and no page is appended twice.
class GoodsListQuery
{
public:
    enum class Endpoint { Search, Category, Brand, Areas, Lists };

    // What a list shows. The numbers are those of the server and of the pages that open lists;
    // a number from outside becomes a type through sourceTypeFromNumber.
    enum class SourceType {
        Keyword = 0,
        Channel = 1, // a channel of the home tab, embedded there
        Category = 2,
        Brand = 3,
        ChosenGoods = 4,
        Country = 5,
        SubCategory = 6,
        BrandInCategory = 7,
        PlaceInCategory = 8,
    };
    // The source type numbered `number`, or nothing when it is not 0 to 8.
    static std::optional<SourceType> sourceTypeFromNumber(int number);

    // Tags of the sort bar's tabs.
    enum SortTag { DefaultTab = 101, SaleTab = 102, PriceTab = 103, CreatedTab = 104 };
    // 0: the price tab is not active; 1: price ascending; 2: price descending.
    enum PriceStatus { PriceOff = 0, PriceAscending = 1, PriceDescending = 2 };

    // The opener's inputs.
    struct Inputs
    {
        QString categoryID;
        QString keyword;
        QString brandID;
        QString placeID;
        QString areaIds;
        QString manyGoodsIds;
    };

    struct Ticket
    {
        quint64 generation = 0;
        int page = 0;
    };

    // ---- Rules of the endpoints

    // "/goods/category" and so on.
    static QString path(Endpoint endpoint);
    // The request of a query: "cid" first, then "keyword", "placeids", "ids", else the brand list.
    static Endpoint endpointFor(const QVariantMap &query);
    // Whether the network is checked before sending (the two mobile lists are simply sent).
    static bool checksNetwork(Endpoint endpoint);
    // Whether an empty first page shows the empty-result placeholder.
    static bool showsEmptyResult(Endpoint endpoint);
    // Whether a failed request shows the request-failed placeholder.
    static bool showsRequestFailed(Endpoint endpoint);

    // The first query of a source type, or nothing when there is no type (an unknown number) or an
    // input it needs is blank: such a list has nothing to ask for.
    static std::optional<QVariantMap> sourceQuery(std::optional<SourceType> sourceType, const Inputs &inputs);

    // Whether a list showing `page` of `pages` has no further page: also when either is missing
    // (0) or garbled, so a bad count never asks for pages that do not exist.
    static bool isLastPage(int page, int pages);

    // ---- The query and the sort bar

    QVariantMap parameters() const { return m_parameters; }
    // Whether a first load gave the query its source keys; without them there is nothing to ask.
    bool hasSource() const { return m_hasSource; }
    Endpoint endpoint() const { return endpointFor(m_parameters); }

    // A first load: the query becomes `sourceQuery` (earlier sort, filter and keyword keys go)
    // and the sort bar goes back to "默认" with the price arrow neutral.
    void reset(const QVariantMap &sourceQuery);

    // The filter's confirmed choice, each id empty for none. "cid" becomes the chosen type, else
    // the list's own category; a chosen brand, place or warehouse is put under its key, and with
    // none chosen the brand and place go back to those the list was opened with (a brand list
    // filtered by warehouse stays the brand's) and the warehouse key goes. The sort stays.
    // Nothing changes for a query without source or a blank category.
    void applyFilter(const QString &categoryID, const QString &typeID, const QString &brandID,
                     const QString &placeID, const QString &repertoryID);
    // A search inside the list: the source and filter keys go and "keyword" is put; the sort stays.
    void search(const QString &keyword);
    // Whether the query is the member's own (filtered or searched) rather than the source's: a
    // repeat of the first load then asks for it again instead of going back to the source.
    bool isRefined() const { return m_refined; }

    // A tap on the sort tab with this tag. True when the query changed and its first page is
    // to be asked for; false for a tap that changes nothing (the selected tab again, but for
    // the price tab, which turns its order) or an unknown tag.
    bool tapSort(int tag);

    int selectedTag() const { return m_selectedTag; }
    int priceStatus() const { return m_priceStatus; }
    // The picture of the price arrow: "price_ arrange_<priceStatus>".
    QString priceArrowImageName() const;

    // ---- Requests and replies

    // A first page of the current query is about to be sent.
    Ticket beginFirstPage();
    // The next page of what the list shows, or nothing when there is none to ask for (the list
    // shows no page of the current query, or its last page).
    std::optional<Ticket> beginNextPage() const;
    // The query sent with the ticket: the parameters with "page".
    QVariantMap requestParameters(const Ticket &ticket) const;

    // Whether a reply (or failure) for the ticket may still be shown: a first page while its
    // query is the current one; page n + 1 only while the list shows pages 1 to n of it.
    bool isCurrent(const Ticket &ticket) const;

    // A current reply with "status" "ok" was shown, whose payload said it is page `replyPage`
    // of `pages`.
    void acceptPage(const Ticket &ticket, int replyPage, int pages);
    // A current reply was refused by the server: a first page leaves the list empty and not
    // loaded; a further page leaves the list as it was.
    void acceptRefusal(const Ticket &ticket);

    // Whether a first page has been shown (and not replaced by a refused first page).
    bool isLoaded() const { return m_loaded; }
    // The page number the list shows last (0 for none).
    int shownPage() const { return m_shownPage; }
    // The load-more footer is hidden unless a further page of the current query can be asked for.
    bool footerHidden() const { return !beginNextPage().has_value(); }

    quint64 generation() const { return m_generation; }

private:
    void invalidate() { ++m_generation; }

    QVariantMap m_parameters;
    QVariantMap m_source; // the query of the last first load
    bool m_hasSource = false;
    bool m_refined = false;
    int m_selectedTag = DefaultTab;
    int m_priceStatus = PriceOff;

    quint64 m_generation = 0;
    // Which generation the shown pages belong to, the last page shown and what its reply said.
    quint64 m_shownGeneration = 0;
    int m_shownPage = 0;
    int m_replyPage = 0;
    int m_pages = 0;
    bool m_loaded = false;
};
