/*
 * Tests the filter panel and the reader that turns server replies into option lists. `readReplies`
 * feeds one reply per data row to `FilterOptions::read` and compares what it accepts. The other
 * slots build a `FilterView` through `openPanel`, which sizes it, fills its grid with sections,
 * shows it and lets events run. They then tap or click tiles and check the chosen ids, the tile
 * state, the delegate calls, the layout, the notice label and the scroll indicators. Each test
 * builds its own panel, so no state passes between tests.
 */
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "catalogue/FilterCell.h"
#include "catalogue/FilterOptions.h"
#include "catalogue/FilterView.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

namespace {

// Returns the array when the top level is an array, else the object. Text that does not parse
// gives a null document, whose `object()` is an empty object.
QJsonValue parsed(const char *json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Keeps the pairs in the given order and decodes them as UTF-8, so the Chinese names compare equal
// to the `QString` literals in the checks.
CategoryList optionsOf(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    CategoryList list;
    for (const auto &p : pairs)
        list.append({QString::fromUtf8(p.first), QString::fromUtf8(p.second)});
    return list;
}

// Records what the panel confirmed.
struct Recorder : FilterViewDelegate
{
    QStringList calls;
    void filterView(CollectionView *, const QString &typeID, const QString &brandID, const QString &placeID,
                    const QString &repertoryID) override
    {
        // One confirm becomes one string of four ids joined by '|', so a confirm with nothing
        // chosen records "|||".
        calls << QStringList{typeID, brandID, placeID, repertoryID}.join('|');
    }
};

} // namespace

// `QTest::addColumn` and `QFETCH` need the enum registered as a metatype.
Q_DECLARE_METATYPE(FilterOptions::Kind)

class TestFilterView : public QObject
{
    Q_OBJECT

    // A panel open as the list opens it, with the usual three sections.
    static std::unique_ptr<FilterView> openPanel(const QList<FilterSection> &sections)
    {
        // The panel is 350 high and its grid only 310, which leaves the strip where
        // `layoutAndTiles` expects the confirm button, at y 315 and 30 high.
        auto panel = std::make_unique<FilterView>(QRect(0, 0, Screen::width(), 350));
        panel->collectionView()->setGeometry(0, 0, Screen::width(), 310);
        panel->setData(sections);
        panel->show();
        // Lets the grid lay itself out and build its visible tiles before any test asks for a
        // cell.
        QCoreApplication::processEvents();
        return panel;
    }

    static QList<FilterSection> threeSections()
    {
        // Brand is section 1 with three options, so IndexPath(1, 2) is "丙" with id b3, and
        // IndexPath(1, 1) is "乙".
        return {{FilterView::titleType(), optionsOf({{"12", "奶粉"}, {"13", "辅食"}})},
                {FilterView::titleBrand(), optionsOf({{"b1", "甲"}, {"b2", "乙"}, {"b3", "丙"}})},
                {FilterView::titleRepertory(), optionsOf({{"r1", "保税仓"}})}};
    }

private slots:
    // ---- Reading the option replies

    void readReplies_data()
    {
        QTest::addColumn<FilterOptions::Kind>("kind");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("accepted");
        // Accepted options are written as "id=name" and joined with ';'. An accepted empty list
        // compares as "".
        QTest::addColumn<QString>("options"); // "id=name;..." when accepted
        using K = FilterOptions::Kind;
        QTest::newRow("types") << K::Type << R"({"status":"ok","msg":[{"id":12,"name":"奶粉"},{"id":"13","name":"辅食"}]})"
                               << true << "12=奶粉;13=辅食";
        // A null msg counts as an empty list, not a refusal, while an object where an array
        // belongs is refused.
        QTest::newRow("types null") << K::Type << R"({"status":"ok","msg":null})" << true << "";
        QTest::newRow("types refused") << K::Type << R"({"status":"error","msg":"没有"})" << false << "";
        QTest::newRow("types not an array") << K::Type << R"({"status":"ok","msg":{"id":1}})" << false << "";
        // Only the first element survives: a missing id, a blank id, a bare number and null are
        // each dropped rather than refusing the whole reply.
        QTest::newRow("places, one without id") << K::Place
                                                << R"({"status":"ok","msg":[{"id":"3","name":"日本"},{"name":"无"},{"id":" ","name":"空"},7,null]})"
                                                << true << "3=日本";
        // Brands are read from brand_id and brandname. The id and name keys in the same object are
        // ignored.
        QTest::newRow("brands by hand") << K::Brand
                                        << R"({"status":"ok","msg":[{"brand_id":5,"brandname":"甲","id":"x","name":"y"}]})"
                                        << true << "5=甲";
        QTest::newRow("brands empty") << K::Brand << R"({"status":"ok","msg":[]})" << true << "";
        QTest::newRow("brands text") << K::Brand << R"({"status":"ok","msg":"oops"})" << false << "";
        // Warehouses sit one level deeper, under msg.list. A msg with no list is an empty list,
        // but a list that is not an array is refused.
        QTest::newRow("warehouses") << K::Repertory << R"({"status":"ok","msg":{"list":[{"id":"r1","name":"保税仓"}]}})"
                                    << true << "r1=保税仓";
        QTest::newRow("warehouses without list") << K::Repertory << R"({"status":"ok","msg":{}})" << true << "";
        QTest::newRow("warehouses list not array") << K::Repertory << R"({"status":"ok","msg":{"list":"x"}})" << false
                                                   << "";
        QTest::newRow("warehouses msg array") << K::Repertory << R"({"status":"ok","msg":[1]})" << false << "";
        // A top-level array has no status or msg and is refused.
        QTest::newRow("not an envelope") << K::Type << R"([1,2])" << false << "";
    }
    void readReplies()
    {
        QFETCH(FilterOptions::Kind, kind);
        QFETCH(QString, reply);
        QFETCH(bool, accepted);
        QFETCH(QString, options);
        const std::optional<CategoryList> read = FilterOptions::read(kind, parsed(reply.toUtf8().constData()));
        QCOMPARE(read.has_value(), accepted);
        // A refused reply has nothing further to compare.
        if (!read)
            return;
        QStringList got;
        for (const CategoryModel &option : *read)
            got << option.ID + "=" + option.name;
        QCOMPARE(got.join(';'), options);
    }

    // ---- Choosing

    void layoutAndTiles()
    {
        auto panel = openPanel(threeSections());
        CollectionView *grid = panel->collectionView();
        QCOMPARE(grid->property("tag").toInt(), FilterView::kGridTag);
        QCOMPARE(grid->collectionViewLayout()->itemSize(), QSizeF(100, 33));
        // The button is 75 wide and centred: on a 375-wide screen x = (375 - 75) / 2 = 150.
        QCOMPARE(panel->ensureButton()->geometry(), QRectF((Screen::width() - 75) / 2.0, 315, 75, 30).toRect());
        auto *tile = qobject_cast<FilterCell *>(grid->cellForItemAtIndexPath(IndexPath(1, 1)));
        QVERIFY(tile);
        QCOMPARE(tile->label()->text(), QString("乙"));
        QVERIFY(!tile->isChosen());
        // Every section carries its title over its tiles.
        const CollectionReusableView *header =
            grid->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath(2, 0));
        QVERIFY(header);
        QCOMPARE(header->findChild<QLabel *>()->text(), QString("发货仓库"));
    }

    void choosingInASection()
    {
        auto panel = openPanel(threeSections());
        Recorder recorder;
        panel->setDelegate(&recorder);
        CollectionView *grid = panel->collectionView();
        // Looks the tile up again on every call, because the grid may hand a different tile object
        // to an index path after layout changes.
        auto tileAt = [&](int s, int i) { return qobject_cast<FilterCell *>(grid->cellForItemAtIndexPath(IndexPath(s, i))); };

        // Confirming with nothing chosen sends four empty ids.
        panel->ensure();
        // A then B in one section leaves only B, drawn so; another section keeps its choice.
        QTest::mouseClick(grid, Qt::LeftButton, {}, tileAt(1, 0)->geometry().center());
        // Clicks land at tile centres in grid coordinates. Brand b1, then type 13, then brand b3
        // leaves b1 unchosen, since a section holds one choice.
        QTest::mouseClick(grid, Qt::LeftButton, {}, tileAt(0, 1)->geometry().center());
        QTest::mouseClick(grid, Qt::LeftButton, {}, tileAt(1, 2)->geometry().center());
        QCOMPARE(panel->brandID(), QString("b3"));
        QCOMPARE(panel->typeID(), QString("13"));
        QVERIFY(tileAt(1, 2)->isChosen());
        QVERIFY(!tileAt(1, 0)->isChosen());
        QVERIFY(tileAt(0, 1)->isChosen());
        panel->ensure();
        // The chosen tile tapped again takes the section's choice back.
        panel->tapOption(IndexPath(1, 2));
        QVERIFY(!tileAt(1, 2)->isChosen());
        panel->ensure();
        // Three confirms in order: nothing chosen, type 13 with brand b3, and type 13 alone after
        // b3 was tapped off.
        QCOMPARE(recorder.calls, (QStringList{"|||", "13|b3||", "13|||"}));
        // The panel neither closes nor forgets on confirm.
        QCOMPARE(panel->typeID(), QString("13"));
    }

    // Choices follow section titles, not positions: the brand chosen in section 0 must still be
    // found when brand becomes section 1.
    void aLateListShiftingTheSectionsKeepsTheChoice()
    {
        // Opened before the type list arrived: brand is the first section.
        auto panel = openPanel({{FilterView::titleBrand(), optionsOf({{"b1", "甲"}, {"b2", "乙"}})}});
        panel->tapOption(IndexPath(0, 1));
        QCOMPARE(panel->brandID(), QString("b2"));
        QCOMPARE(panel->typeID(), QString());
        // Reopened with the type list in front: the same brand stays chosen, nothing else is.
        panel->setData(threeSections().mid(0, 2));
        QCOMPARE(panel->brandID(), QString("b2"));
        QCOMPARE(panel->typeID(), QString());
        QVERIFY(panel->isChosen(IndexPath(1, 1)));
        QVERIFY(!panel->isChosen(IndexPath(0, 1)));
        // A choice whose option is no longer offered goes, rather than being sent unseen.
        panel->setData({{FilterView::titleBrand(), optionsOf({{"b1", "甲"}})}});
        QCOMPARE(panel->brandID(), QString());
        // Taps outside the sections change nothing.
        panel->tapOption(IndexPath(5, 0));
        panel->tapOption(IndexPath(0, 9));
        QCOMPARE(panel->brandID(), QString());
    }

    void aSectionOfAnotherTitleRecordsNothing()
    {
        // A title other than the panel's own section titles maps to no id, so a tap there is not
        // recorded.
        auto panel = openPanel({{QStringLiteral("其他"), optionsOf({{"x", "X"}})}});
        panel->tapOption(IndexPath(0, 0));
        QVERIFY(!panel->isChosen(IndexPath(0, 0)));
        QCOMPARE(panel->typeID() + panel->brandID() + panel->placeID() + panel->repertoryID(), QString());
    }

    void aGoneDelegateHearsNothing()
    {
        auto panel = openPanel(threeSections());
        {
            // `Tracked` is a `QObject`; the check below expects the panel to drop such a delegate
            // once it is destroyed, so `ensure` calls nobody.
            struct Tracked : QObject, FilterViewDelegate
            {
                int calls = 0;
                void filterView(CollectionView *, const QString &, const QString &, const QString &,
                                const QString &) override
                {
                    ++calls;
                }
            };
            auto *tracked = new Tracked;
            panel->setDelegate(tracked);
            delete tracked;
        }
        panel->ensure(); // must not reach the deleted delegate (the sanitizer would say so)
        QVERIFY(!panel->delegate());
    }

    // A brand list of thousands (a large category) builds the tiles in view only, wherever the
    // panel is scrolled, and a choice far down survives its tile being reused.
    void onlyTheTilesInViewAreBuilt()
    {
        CategoryList brands;
        // 3000 brands, far more than fit, so building every tile would break the bounds in
        // `fewTiles`.
        for (int i = 0; i < 3000; ++i)
            brands.append({QStringLiteral("b%1").arg(i), QStringLiteral("品牌%1").arg(i)});
        auto panel = openPanel({{FilterView::titleType(), optionsOf({{"12", "奶粉"}})}, {FilterView::titleBrand(), brands}});
        CollectionView *grid = panel->collectionView();
        QCOMPARE(grid->numberOfItemsInSection(1), 3000);
        const auto fewTiles = [grid] {
            // Fewer than 60 visible and fewer than 80 tiles in all, against 3000 items, means
            // tiles exist only around the visible area and are reused.
            return grid->visibleCells().size() > 0 && grid->visibleCells().size() < 60
                   && grid->findChildren<FilterCell *>().size() < 80;
        };
        QVERIFY2(fewTiles(), qPrintable(QString::number(grid->findChildren<FilterCell *>().size())));
        grid->scrollToItemAtIndexPath(IndexPath(1, 2999), CollectionView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        auto *last = qobject_cast<FilterCell *>(grid->cellForItemAtIndexPath(IndexPath(1, 2999)));
        QVERIFY(last);
        QCOMPARE(last->label()->text(), QString("品牌2999"));
        QVERIFY(fewTiles());
        // The choice is recorded by the panel, not only drawn on the tile on screen.
        panel->tapOption(IndexPath(1, 2999));
        QVERIFY(last->isChosen());
        grid->scrollToItemAtIndexPath(IndexPath(0, 0), CollectionView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        QVERIFY(fewTiles());
        QCOMPARE(panel->brandID(), QString("b2999"));
        grid->scrollToItemAtIndexPath(IndexPath(1, 2999), CollectionView::ScrollPosition::Top, false);
        // After scrolling back the tile at 2999 may be a reused one; it must still be drawn as
        // chosen from the panel's record.
        QVERIFY(qobject_cast<FilterCell *>(grid->cellForItemAtIndexPath(IndexPath(1, 2999)))->isChosen());
    }

    // The line that says options did not come reads whole on both phones, in the empty grid or
    // beside the confirm button, and covers neither the button nor a tile; no line, no label.
    void theNoticeReadsWhole_data()
    {
        QTest::addColumn<QSize>("phone");
        QTest::addColumn<bool>("withSections");
        // Two phone sizes by with/without sections gives four rows.
        for (const QSize size : {QSize(375, 667), QSize(320, 480)})
            for (bool withSections : {false, true})
                QTest::addRow("%dx%d, %s", size.width(), size.height(), withSections ? "sections" : "no section")
                    << size << withSections;
    }
    void theNoticeReadsWhole()
    {
        QFETCH(QSize, phone);
        QFETCH(bool, withSections);
        // Set up before `openPanel`, so the panel is sized for this phone.
        TestSupport::PhoneScreen screen(phone);
        auto panel = openPanel(withSections ? threeSections() : QList<FilterSection>{});
        QVERIFY(panel->noticeLabel()->isHidden());
        panel->setNotice(QStringLiteral("筛选条件加载失败"));
        QVERIFY(panel->noticeLabel()->isVisible());
        // An empty result from `textCut` means no part of the notice text is clipped.
        QCOMPARE(TestSupport::textCut(panel->noticeLabel()), QString());
        const QRect notice = panel->noticeLabel()->geometry();
        QVERIFY(!notice.intersects(panel->ensureButton()->geometry()));
        // With no sections the notice takes the grid's place; with sections it sits beside the
        // button and must not overlap the grid.
        QCOMPARE(notice.intersects(panel->collectionView()->geometry()), !withSections);
        // An empty notice hides the label again.
        panel->setNotice(QString());
        QVERIFY(panel->noticeLabel()->isHidden());
    }

    void theScrollBarStaysWhileOptionsDoNotFit()
    {
        CategoryList many;
        // 60 tiles at 100x33 do not fit in the 310-high grid, whereas the three short sections
        // used below do.
        for (int i = 0; i < 60; ++i)
            many.append({QString::number(i), QStringLiteral("选项%1").arg(i)});
        auto panel = openPanel({{FilterView::titleBrand(), many}});
        ZOV_TRY_VERIFY(panel->collectionView()->areScrollIndicatorsVisible());
        // Long after an ordinary flash would have faded (a timer longer than its own has fired),
        // it is still there.
        QVERIFY(TestSupport::letTimerTick(900));
        QVERIFY(panel->collectionView()->areScrollIndicatorsVisible());
        auto few = openPanel(threeSections());
        QCoreApplication::processEvents();
        QVERIFY(!few->collectionView()->areScrollIndicatorsVisible());
    }
};

// Supplies `main` for this test class.
ZOV_TEST_MAIN(TestFilterView)
#include "tst_FilterView.moc"
