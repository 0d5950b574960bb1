#pragma once

#include "core/ListPaging.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// What a goods list asks the server for, and which of its replies it may still show.
//
// It holds the query (the source keys, then the sort, filter and keyword keys; never "page")
// and the sort bar's state; the paging of what the list shows, with the tickets that drop the
// replies to a replaced query, is ListPaging's. Every change of the query replaces it.
class GoodsListQuery : public ListPaging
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

    // ---- Rules of the endpoints

    // "/goods/category" and so on.
    static QString path(Endpoint endpoint);
    // The request of a query: "cid" first, then "keyword", "placeids", "ids", else the brand list.
    static Endpoint endpointFor(const QVariantMap &query);
    // Whether the network is checked before sending (the two mobile lists are simply sent).
    static bool checksNetwork(Endpoint endpoint);
    // Whether an empty first page shows the empty-result placeholder.
    static bool showsEmptyResult(Endpoint endpoint);

    // The first query of a source type, or nothing when there is no type (an unknown number) or an
    // input it needs is blank: such a list has nothing to ask for.
    static std::optional<QVariantMap> sourceQuery(std::optional<SourceType> sourceType, const Inputs &inputs);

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

    // ---- Requests

    // The query sent with the ticket: the parameters with "page".
    QVariantMap requestParameters(const Ticket &ticket) const;

private:
    QVariantMap m_parameters;
    QVariantMap m_source; // the query of the last first load
    bool m_hasSource = false;
    bool m_refined = false;
    int m_selectedTag = DefaultTab;
    int m_priceStatus = PriceOff;
};
