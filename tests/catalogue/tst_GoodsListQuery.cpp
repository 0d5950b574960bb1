/*
 * Checks GoodsListQuery without any network: which request each source type and its inputs make,
 * which endpoint a query maps to, how taps on the sort tabs change the query, and the rules of
 * paging. A query is reset to a source, a first-page Ticket is begun, and each reply is handed
 * back through acceptPage or acceptRefusal together with the ticket it answers. A ticket begun
 * before a sort tap that sends, a reset or a newer first page is no longer current, so late
 * replies to an earlier state are dropped. Small helpers build inputs, a query with one page
 * loaded, and a printable sort state.
 */
#include "support/TestMain.h"

#include "catalogue/GoodsListQuery.h"

namespace {
using Ticket = GoodsListQuery::Ticket;

// Copies the six inputs from a row's map. A key missing from the map becomes an empty string, the
// same as a key set to empty, so rows may either blank a key or leave it out.
GoodsListQuery::Inputs inputsFrom(const QVariantMap &map)
{
    GoodsListQuery::Inputs in;
    in.categoryID = map.value("categoryID").toString();
    in.keyword = map.value("keyword").toString();
    in.brandID = map.value("brandID").toString();
    in.placeID = map.value("placeID").toString();
    in.areaIds = map.value("areaIds").toString();
    in.manyGoodsIds = map.value("manyGoodsIds").toString();
    return in;
}

// What a tap left: "sort/sortby arrow N tab T", with "-" for a key that is not in the query.
QString sortState(const GoodsListQuery &q)
{
    // Keys absent from parameters() print as "-". A query with no sort yet reads "-/- arrow 0 tab
    // 101", and after one price tap it reads "price/asc arrow 1 tab 103".
    const QVariantMap p = q.parameters();
    return QStringLiteral("%1/%2 arrow %3 tab %4")
        .arg(p.value("sort", "-").toString(), p.value("sortby", "-").toString())
        .arg(q.priceStatus())
        .arg(q.selectedTag());
}

// A query showing page 1 of `pages` of {"cid": "7"}.
GoodsListQuery loadedQuery(int pages)
{
    GoodsListQuery q;
    q.reset({{"cid", "7"}});
    const Ticket first = q.beginFirstPage();
    // The first-page ticket is accepted as page 1 of `pages`. The result is loaded, shows page 1,
    // and offers a next ticket for page 2 whenever `pages` is above 1.
    q.acceptPage(first, 1, pages);
    return q;
}
} // namespace

class TestGoodsListQuery : public QObject
{
    Q_OBJECT
private slots:
    // Every row starts from all six inputs set, so a missing request can only come from the one
    // input the row blanks or from the type itself. An empty path marks a row where sourceQuery
    // must give no value.
    void sourceTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<QString>("path"); // empty: no request
        QTest::addColumn<QVariantMap>("query");
        const QVariantMap all{{"categoryID", "c1"}, {"keyword", "茶"},   {"brandID", "b1"},
                              {"placeID", "p1"},    {"areaIds", "3,4"}, {"manyGoodsIds", "9,8"}};
        // Blanks a key rather than removing it; inputsFrom reads both ways the same.
        auto without = [&](const char *key) {
            QVariantMap m = all;
            m.insert(key, QString());
            return m;
        };
        QTest::newRow("0 keyword") << 0 << all << "/goods/search" << QVariantMap{{"keyword", "茶"}};
        QTest::newRow("1 home channel") << 1 << all << "/goods/category" << QVariantMap{{"cid", "c1"}};
        QTest::newRow("2 category") << 2 << all << "/goods/category" << QVariantMap{{"cid", "c1"}};
        // A brand list sends only brandid, yet the "3 without category" row below expects no
        // request: the category is required without being sent.
        QTest::newRow("3 brand") << 3 << all << "/goods/brand" << QVariantMap{{"brandid", "b1"}};
        QTest::newRow("4 chosen goods") << 4 << all << "/goods/mobile/lists" << QVariantMap{{"ids", "9,8"}};
        QTest::newRow("5 country") << 5 << all << "/goods/mobile/areas" << QVariantMap{{"placeids", "3,4"}};
        QTest::newRow("6 sub-category") << 6 << all << "/goods/category" << QVariantMap{{"cid", "c1"}};
        // Types 7 and 8 add brandid or placeid to the category's cid, so both keys must go out
        // together.
        QTest::newRow("7 brand in category")
            << 7 << all << "/goods/category" << QVariantMap{{"brandid", "b1"}, {"cid", "c1"}};
        QTest::newRow("8 place in category")
            << 8 << all << "/goods/category" << QVariantMap{{"placeid", "p1"}, {"cid", "c1"}};

        // A number outside the nine known types makes no request, even with every input set.
        QTest::newRow("unknown type 9") << 9 << all << "" << QVariantMap();
        QTest::newRow("unknown type -1") << -1 << all << "" << QVariantMap();
        QTest::newRow("0 without keyword") << 0 << without("keyword") << "" << QVariantMap();
        // A keyword of only spaces and a tab counts as missing, like an empty one.
        QVariantMap blankKeyword = all;
        blankKeyword.insert("keyword", "  \t");
        QTest::newRow("0 with a blank keyword") << 0 << blankKeyword << "" << QVariantMap();
        QTest::newRow("1 without category") << 1 << without("categoryID") << "" << QVariantMap();
        QTest::newRow("2 without category") << 2 << without("categoryID") << "" << QVariantMap();
        QTest::newRow("6 without category") << 6 << without("categoryID") << "" << QVariantMap();
        QTest::newRow("3 without brand") << 3 << without("brandID") << "" << QVariantMap();
        QTest::newRow("3 without category") << 3 << without("categoryID") << "" << QVariantMap();
        QTest::newRow("4 without ids") << 4 << without("manyGoodsIds") << "" << QVariantMap();
        QTest::newRow("5 without areas") << 5 << without("areaIds") << "" << QVariantMap();
        QTest::newRow("7 without brand") << 7 << without("brandID") << "" << QVariantMap();
        QTest::newRow("7 without category") << 7 << without("categoryID") << "" << QVariantMap();
        QTest::newRow("8 without place") << 8 << without("placeID") << "" << QVariantMap();
        QTest::newRow("8 without category") << 8 << without("categoryID") << "" << QVariantMap();
    }
    void sourceTypes()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, inputs);
        QFETCH(QString, path);
        QFETCH(QVariantMap, query);
        // The same two steps a list takes: the source type from its number, then the optional
        // query from the inputs.
        const std::optional<QVariantMap> source = GoodsListQuery::sourceQuery(GoodsListQuery::sourceTypeFromNumber(type),
                                                                                    inputsFrom(inputs));
        QCOMPARE(source.has_value(), !path.isEmpty());
        if (!source)
            return;
        // Reset to that query, the list must reach the row's path and send the same keys plus page
        // "1" as a string. For example, row "3 brand" sends {brandid b1, page 1} to /goods/brand.
        QCOMPARE(*source, query);
        GoodsListQuery q;
        q.reset(*source);
        QCOMPARE(GoodsListQuery::path(q.endpoint()), path);
        QVariantMap sent = query;
        sent.insert("page", "1");
        QCOMPARE(q.requestParameters(q.beginFirstPage()), sent);
    }

    void endpointRule_data()
    {
        QTest::addColumn<QVariantMap>("query");
        QTest::addColumn<QString>("path");
        // The rows pin a precedence by which keys are present: cid first, then keyword, then
        // placeids, then ids. A brandid alone gives the brand endpoint, and keys such as sort or
        // repertoryid never choose one.
        QTest::newRow("cid wins over all") << QVariantMap{{"cid", "1"}, {"keyword", "k"}, {"placeids", "2"}, {"ids", "3"}}
                                           << "/goods/category";
        QTest::newRow("keyword before places") << QVariantMap{{"keyword", "k"}, {"placeids", "2"}, {"ids", "3"}}
                                               << "/goods/search";
        QTest::newRow("places before ids") << QVariantMap{{"placeids", "2"}, {"ids", "3"}} << "/goods/mobile/areas";
        QTest::newRow("ids") << QVariantMap{{"ids", "3"}, {"sort", "sale"}} << "/goods/mobile/lists";
        QTest::newRow("a brand filter only") << QVariantMap{{"brandid", "b"}, {"repertoryid", "r"}} << "/goods/brand";
        // Only the key's presence matters, so an empty cid still picks the category endpoint.
        QTest::newRow("an empty cid still counts") << QVariantMap{{"cid", ""}} << "/goods/category";
    }
    void endpointRule()
    {
        QFETCH(QVariantMap, query);
        QFETCH(QString, path);
        QCOMPARE(GoodsListQuery::path(GoodsListQuery::endpointFor(query)), path);
    }

    void endpointTable_data()
    {
        QTest::addColumn<int>("endpoint");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("empty");
        using E = GoodsListQuery::Endpoint;
        // Search, category and brand check the network first and show a placeholder for an empty
        // result; the two mobile endpoints do neither.
        QTest::newRow("search") << int(E::Search) << true << true;
        QTest::newRow("category") << int(E::Category) << true << true;
        QTest::newRow("brand") << int(E::Brand) << true << true;
        QTest::newRow("areas") << int(E::Areas) << false << false;
        QTest::newRow("lists") << int(E::Lists) << false << false;
    }
    void endpointTable()
    {
        QFETCH(int, endpoint);
        QFETCH(bool, network);
        QFETCH(bool, empty);
        const auto e = GoodsListQuery::Endpoint(endpoint);
        QCOMPARE(GoodsListQuery::checksNetwork(e), network);
        QCOMPARE(GoodsListQuery::showsEmptyResult(e), empty);
    }

    void sortTaps_data()
    {
        QTest::addColumn<QList<int>>("taps");
        // One line per tap: "none" when nothing is to be sent, else the state it left.
        QTest::addColumn<QStringList>("after");
        // Price alternates asc (arrow 1) and desc (arrow 2) on each tap. Any other tab sets arrow
        // 0 and, once selected, sends nothing when tapped again.
        QTest::newRow("price three times, then sales")
            << QList<int>{103, 103, 103, 102}
            << QStringList{"price/asc arrow 1 tab 103", "price/desc arrow 2 tab 103", "price/asc arrow 1 tab 103",
                           "sale/desc arrow 0 tab 102"};
        QTest::newRow("default while selected") << QList<int>{101, 101} << QStringList{"none", "none"};
        QTest::newRow("default after sales")
            << QList<int>{102, 101} << QStringList{"sale/desc arrow 0 tab 102", "-/- arrow 0 tab 101"};
        QTest::newRow("sales twice") << QList<int>{102, 102} << QStringList{"sale/desc arrow 0 tab 102", "none"};
        // Leaving price for another tab forgets its direction, so the next price tap starts at asc
        // again.
        QTest::newRow("newest after a descending price")
            << QList<int>{103, 103, 104}
            << QStringList{"price/asc arrow 1 tab 103", "price/desc arrow 2 tab 103", "created/desc arrow 0 tab 104"};
        QTest::newRow("price after newest starts ascending")
            << QList<int>{104, 103} << QStringList{"created/desc arrow 0 tab 104", "price/asc arrow 1 tab 103"};
        // Tags outside the four tabs 101 to 104 change nothing, including 10, the tag the price
        // arrow carries.
        QTest::newRow("unknown tags") << QList<int>{10, 105, 0} << QStringList{"none", "none", "none"};
    }
    void sortTaps()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, after);
        GoodsListQuery q;
        q.reset({{"cid", "5"}});
        QStringList seen;
        for (int tag : taps) {
            // tapSort's result and a change of generation must agree. A tap that sends starts a
            // new generation, so tickets of the old order go stale.
            const quint64 before = q.generation();
            const bool send = q.tapSort(tag);
            QCOMPARE(q.generation() != before, send);
            seen << (send ? sortState(q) : QStringLiteral("none"));
            // The source keys stay whatever the sort.
            QCOMPARE(q.parameters().value("cid").toString(), QString("5"));
            // page never lives in parameters(); requestParameters adds it only to each request.
            QVERIFY(!q.parameters().contains("page"));
        }
        QCOMPARE(seen, after);
        // The arrow's picture name follows the last price status; status 1, for example, gives
        // "price_ arrange_1".
        QCOMPARE(q.priceArrowImageName(), QString("price_ arrange_%1").arg(q.priceStatus()));
    }

    void aFirstLoadResetsTheSortBar()
    {
        GoodsListQuery q;
        q.reset({{"cid", "5"}});
        q.tapSort(103);
        q.tapSort(103);
        // The "page" key passed to reset is dropped, and the sort bar goes back to the default tab
        // with arrow 0.
        q.reset({{"keyword", "茶"}, {"page", "4"}});
        QCOMPARE(q.parameters(), (QVariantMap{{"keyword", "茶"}}));
        QCOMPARE(sortState(q), QString("-/- arrow 0 tab 101"));
        QCOMPARE(q.priceArrowImageName(), QString("price_ arrange_0"));
        // "默认" is selected again, so tapping it sends nothing, and price starts ascending.
        QVERIFY(!q.tapSort(101));
        QVERIFY(q.tapSort(103));
        QCOMPARE(q.parameters().value("sortby").toString(), QString("asc"));
    }

    void lastPageRule_data()
    {
        // Taken together, the rows make a page last when page >= pages or page < 1. So 4 of 5 has
        // more to come, while a page of 0 (missing from the reply) or a count of zero or below
        // ends paging.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("last");
        QTest::newRow("2 of 5") << 2 << 5 << false;
        QTest::newRow("4 of 5") << 4 << 5 << false;
        QTest::newRow("5 of 5") << 5 << 5 << true;
        QTest::newRow("6 of 5") << 6 << 5 << true;
        QTest::newRow("1 of 1") << 1 << 1 << true;
        QTest::newRow("1 of 0") << 1 << 0 << true;
        QTest::newRow("0 of 0") << 0 << 0 << true;
        QTest::newRow("page missing, 5 pages") << 0 << 5 << true;
        QTest::newRow("negative pages") << 1 << -3 << true;
    }
    void lastPageRule()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(bool, last);
        QCOMPARE(GoodsListQuery::isLastPage(page, pages), last);
        // The same rule hides the footer of a list showing that page.
        GoodsListQuery q;
        q.reset({{"cid", "1"}});
        // The first page's ticket is accepted with the row's own numbers, so footerHidden must
        // agree with isLastPage on the page and count the reply gave.
        q.acceptPage(q.beginFirstPage(), page, pages);
        QCOMPARE(q.footerHidden(), last);
    }

    void pagesFollowOneAnother()
    {
        GoodsListQuery q = loadedQuery(5);
        QVERIFY(q.isLoaded());
        QVERIFY(!q.footerHidden());
        // beginNextPage gives no ticket when there is nothing to ask for. Here page 1 of 5 is
        // shown, so it gives page 2 of the current generation.
        std::optional<Ticket> next = q.beginNextPage();
        QVERIFY(next);
        QCOMPARE(next->page, 2);
        QVERIFY(q.isCurrent(*next));
        q.acceptPage(*next, 2, 5);
        next = q.beginNextPage();
        // requestParameters adds the ticket's page to the query's keys: {cid 7, page 3}.
        QCOMPARE(q.requestParameters(*next), (QVariantMap{{"cid", "7"}, {"page", "3"}}));
        QVERIFY(!q.parameters().contains("page"));

        // Page numbers count what was asked for, so a reply with a garbled page cannot make the
        // list ask for a page it already shows.
        q.acceptPage(*next, 3, 5);
        QCOMPARE(q.beginNextPage()->page, 4);
    }

    void aPageIsAppendedOnceAndOnlyAfterItsPredecessor()
    {
        GoodsListQuery q = loadedQuery(5);
        // Both calls run before any reply, so both tickets are for page 2 of the same generation.
        const Ticket page2 = *q.beginNextPage();
        const Ticket page2Again = *q.beginNextPage();
        q.acceptPage(page2, 2, 5);
        QVERIFY2(!q.isCurrent(page2Again), "the same page arriving twice is appended once");
        q.acceptPage(page2Again, 2, 5);
        // The duplicate accept is ignored: shownPage stays 2 rather than moving on to 3.
        QCOMPARE(q.shownPage(), 2);

        // A ticket for a page the list is not ready for.
        QVERIFY(!q.isCurrent(Ticket{q.generation(), 4}));
        QVERIFY(!q.isCurrent(Ticket{q.generation(), 0}));
    }

    void repliesToAReplacedQueryAreDropped_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("a sort") << "sort";
        QTest::newRow("a pull-down") << "pulldown";
        QTest::newRow("a new first load") << "reset";
    }
    void repliesToAReplacedQueryAreDropped()
    {
        QFETCH(QString, replacement);
        GoodsListQuery q = loadedQuery(5);
        // Page 2 is in flight when the query is replaced. The "pulldown" row replaces nothing and
        // only begins a new first page below.
        const Ticket loadMore = *q.beginNextPage();
        if (replacement == "sort")
            QVERIFY(q.tapSort(103));
        else if (replacement == "reset")
            q.reset({{"cid", "8"}});
        const Ticket first = q.beginFirstPage();
        QVERIFY(!q.isCurrent(loadMore));
        // From the start of the new first page until it is accepted, the footer hides and no
        // further page can be begun.
        QVERIFY2(q.footerHidden(), "the pages shown are not of the query now asked for");
        QVERIFY(!q.beginNextPage());

        // The slow page 2 arrives after the new first page, or before it: dropped either way.
        q.acceptPage(loadMore, 2, 5);
        // The stale page 2 leaves shownPage at 1, the page accepted before the replacement.
        QCOMPARE(q.shownPage(), 1);
        QVERIFY(q.isCurrent(first));
        q.acceptPage(first, 1, 3);
        QVERIFY(!q.isCurrent(loadMore));
        // Accepting the new first page with 3 pages makes page 2 next again, under the generation
        // that first page was begun in. Neither accepting nor beginning a next page moves the
        // generation.
        QCOMPARE(q.beginNextPage()->page, 2);
        QCOMPARE(q.beginNextPage()->generation, first.generation);
    }

    void ofTwoFirstPagesOnlyTheLaterCounts()
    {
        GoodsListQuery q;
        q.reset({{"cid", "1"}});
        // Each beginFirstPage begins a new generation, so only the later ticket is current, and
        // accepting the earlier one leaves the query unloaded.
        const Ticket earlier = q.beginFirstPage();
        const Ticket later = q.beginFirstPage();
        QVERIFY(!q.isCurrent(earlier));
        QVERIFY(q.isCurrent(later));
        q.acceptPage(earlier, 1, 9);
        QVERIFY(!q.isLoaded());
    }

    void refusals()
    {
        // A refused first page: nothing is loaded and nothing follows.
        GoodsListQuery q = loadedQuery(5);
        // A new first page is begun on a loaded query and then refused. The pages shown before are
        // let go as well, so shownPage drops to 0.
        q.acceptRefusal(q.beginFirstPage());
        QVERIFY(!q.isLoaded());
        QVERIFY(q.footerHidden());
        QCOMPARE(q.shownPage(), 0);

        // A refused further page keeps what is shown and may be asked for again.
        GoodsListQuery r = loadedQuery(5);
        const Ticket page2 = *r.beginNextPage();
        // A refused page 2 leaves page 1 shown, and the next ticket is for page 2 again.
        r.acceptRefusal(page2);
        QVERIFY(r.isLoaded());
        QCOMPARE(r.beginNextPage()->page, 2);

        // A stale refusal changes nothing.
        GoodsListQuery s = loadedQuery(5);
        // The second beginFirstPage makes the first stale, so refusing it leaves the earlier load
        // in place.
        const Ticket stale = s.beginFirstPage();
        s.beginFirstPage();
        s.acceptRefusal(stale);
        QVERIFY(s.isLoaded());
    }
};

ZOV_TEST_MAIN(TestGoodsListQuery)
#include "tst_GoodsListQuery.moc"
