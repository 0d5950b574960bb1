/*
 * Turns the opener's inputs and the member's filter, search and sort actions into one request map,
 * and picks the endpoint from the keys that map holds. reset stores the source query that
 * applyFilter falls back on. Each method that changes the map then calls ListPaging's
 * replaceQuery. The page number is added only when a ticket's request is built, so the stored map
 * never holds it.
 */
#include "catalogue/GoodsListQuery.h"

namespace {
const QString kCid = QStringLiteral("cid");
const QString kKeyword = QStringLiteral("keyword");
const QString kBrandid = QStringLiteral("brandid");
const QString kPlaceid = QStringLiteral("placeid");
const QString kPlaceids = QStringLiteral("placeids");
const QString kIds = QStringLiteral("ids");
const QString kSort = QStringLiteral("sort");
const QString kSortby = QStringLiteral("sortby");
const QString kPage = QStringLiteral("page");
const QString kRepertoryid = QStringLiteral("repertoryid");

// Text of only whitespace counts as blank, so an input of spaces never becomes a query key.
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}
} // namespace

QString GoodsListQuery::path(Endpoint endpoint)
{
    switch (endpoint) {
    case Endpoint::Search:
        return QStringLiteral("/goods/search");
    case Endpoint::Category:
        return QStringLiteral("/goods/category");
    case Endpoint::Brand:
        return QStringLiteral("/goods/brand");
    case Endpoint::Areas:
        return QStringLiteral("/goods/mobile/areas");
    case Endpoint::Lists:
        return QStringLiteral("/goods/mobile/lists");
    }
    // Reached only for a value outside the enumerators; the path is then empty.
    return {};
}

GoodsListQuery::Endpoint GoodsListQuery::endpointFor(const QVariantMap &query)
{
    // The order decides mixed queries: "cid" with "brandid" or "placeid" goes to the category
    // list, and a map with none of the four keys checked here, such as a lone "brandid", goes to
    // the brand list.
    if (query.contains(kCid))
        return Endpoint::Category;
    if (query.contains(kKeyword))
        return Endpoint::Search;
    if (query.contains(kPlaceids))
        return Endpoint::Areas;
    if (query.contains(kIds))
        return Endpoint::Lists;
    return Endpoint::Brand;
}

bool GoodsListQuery::checksNetwork(Endpoint endpoint)
{
    return endpoint == Endpoint::Search || endpoint == Endpoint::Category || endpoint == Endpoint::Brand;
}

bool GoodsListQuery::showsEmptyResult(Endpoint endpoint)
{
    // The same three endpoints: the two mobile lists neither check the network nor show the
    // placeholder.
    return checksNetwork(endpoint);
}

std::optional<GoodsListQuery::SourceType> GoodsListQuery::sourceTypeFromNumber(int number)
{
    // Keyword and PlaceInCategory are the lowest and highest numbers, 0 and 8, so this bounds the
    // whole enum.
    if (number < int(SourceType::Keyword) || number > int(SourceType::PlaceInCategory))
        return std::nullopt;
    return SourceType(number);
}

std::optional<QVariantMap> GoodsListQuery::sourceQuery(std::optional<SourceType> sourceType, const Inputs &in)
{
    if (!sourceType)
        return std::nullopt;
    switch (*sourceType) {
    case SourceType::Keyword:
        if (blank(in.keyword))
            return std::nullopt;
        return QVariantMap{{kKeyword, in.keyword}};
    case SourceType::Channel:
    case SourceType::Category:
    case SourceType::SubCategory:
        if (blank(in.categoryID))
            return std::nullopt;
        return QVariantMap{{kCid, in.categoryID}};
    case SourceType::Brand:
        // The category is not sent with the list, but the brand list's filter options are asked
        // with it: without it the list is incomplete, like any other missing input.
        if (blank(in.brandID) || blank(in.categoryID))
            return std::nullopt;
        return QVariantMap{{kBrandid, in.brandID}};
    case SourceType::ChosenGoods:
        if (blank(in.manyGoodsIds))
            return std::nullopt;
        return QVariantMap{{kIds, in.manyGoodsIds}};
    case SourceType::Country:
        if (blank(in.areaIds))
            return std::nullopt;
        return QVariantMap{{kPlaceids, in.areaIds}};
    case SourceType::BrandInCategory:
        // Without the category the query would ask the category list for all goods of the brand.
        if (blank(in.brandID) || blank(in.categoryID))
            return std::nullopt;
        return QVariantMap{{kBrandid, in.brandID}, {kCid, in.categoryID}};
    case SourceType::PlaceInCategory:
        if (blank(in.placeID) || blank(in.categoryID))
            return std::nullopt;
        return QVariantMap{{kPlaceid, in.placeID}, {kCid, in.categoryID}};
    }
    return std::nullopt;
}

void GoodsListQuery::reset(const QVariantMap &sourceQuery)
{
    m_parameters = sourceQuery;
    m_parameters.remove(kPage);
    // Kept whole so applyFilter can put back the source's brand and place when none is chosen.
    m_source = m_parameters;
    // An empty map leaves the query without a source, and applyFilter then changes nothing.
    m_hasSource = !m_parameters.isEmpty();
    m_refined = false;
    m_selectedTag = DefaultTab;
    m_priceStatus = PriceOff;
    replaceQuery();
}

void GoodsListQuery::applyFilter(const QString &categoryID, const QString &typeID, const QString &brandID,
                                 const QString &placeID, const QString &repertoryID)
{
    // With categoryID "12" and a blank typeID, cid is "12"; with typeID "34", cid is "34".
    const QString cid = blank(typeID) ? categoryID : typeID;
    if (!m_hasSource || blank(cid))
        return;
    m_parameters.insert(kCid, cid);
    // A key chosen in the panel, else what the source had, else none.
    const auto choose = [this](const QString &key, const QString &chosen, bool keepSource) {
        if (!blank(chosen))
            m_parameters.insert(key, chosen);
        else if (keepSource && m_source.contains(key))
            m_parameters.insert(key, m_source.value(key));
        else
            m_parameters.remove(key);
    };
    // A brand list opened with brandid "7" and confirmed with no brand gets "7" back; with no
    // place chosen and none in the source, "placeid" is removed.
    choose(kBrandid, brandID, true);
    choose(kPlaceid, placeID, true);
    // keepSource is false here, so an unchosen warehouse is removed even when the source map had
    // one.
    choose(kRepertoryid, repertoryID, false);
    m_refined = true;
    replaceQuery();
}

void GoodsListQuery::search(const QString &keyword)
{
    // A keyword is a source of its own, also for a list opened without the inputs of its type.
    m_hasSource = true;
    // With every source and filter key gone, endpointFor finds only "keyword" and picks the search
    // endpoint; the sort keys stay.
    for (const QString &key : {kCid, kBrandid, kPlaceid, kRepertoryid, kPlaceids, kIds})
        m_parameters.remove(key);
    m_parameters.insert(kKeyword, keyword);
    m_refined = true;
    replaceQuery();
}

bool GoodsListQuery::tapSort(int tag)
{
    // Tags outside 101 to 104 are refused and nothing changes.
    if (tag < DefaultTab || tag > CreatedTab)
        return false;
    if (tag == m_selectedTag && tag != PriceTab)
        return false;
    m_selectedTag = tag;
    switch (tag) {
    case DefaultTab:
        m_priceStatus = PriceOff;
        m_parameters.remove(kSort);
        m_parameters.remove(kSortby);
        break;
    case SaleTab:
        m_priceStatus = PriceOff;
        m_parameters.insert(kSort, QStringLiteral("sale"));
        m_parameters.insert(kSortby, QStringLiteral("desc"));
        break;
    case PriceTab:
        // The first tap sorts up; each further tap turns the order.
        m_priceStatus = m_priceStatus == PriceAscending ? PriceDescending : PriceAscending;
        m_parameters.insert(kSort, QStringLiteral("price"));
        m_parameters.insert(kSortby, m_priceStatus == PriceAscending ? QStringLiteral("asc") : QStringLiteral("desc"));
        break;
    case CreatedTab:
        m_priceStatus = PriceOff;
        m_parameters.insert(kSort, QStringLiteral("created"));
        m_parameters.insert(kSortby, QStringLiteral("desc"));
        break;
    }
    replaceQuery();
    return true;
}

QString GoodsListQuery::priceArrowImageName() const
{
    // A descending price order gives "price_ arrange_2".
    return QStringLiteral("price_ arrange_%1").arg(m_priceStatus);
}

QVariantMap GoodsListQuery::requestParameters(const Ticket &ticket) const
{
    QVariantMap sent = m_parameters;
    // Added to a copy, so the stored parameters stay free of "page".
    sent.insert(kPage, QString::number(ticket.page));
    return sent;
}

