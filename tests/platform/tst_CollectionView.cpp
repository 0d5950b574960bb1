/*
 * Tests of CollectionView and its flow layout, driven through a Grid that acts as both data source
 * and delegate and counts what the view asks of it. A Fixture wires a 320 x 480 view to a fresh
 * Grid, registers Tile under the "even" and "odd" identifiers and a header class under "head", and
 * resets the shared Tile counter. Each test sets the layout and the grid's counts and sizes first,
 * then calls reloadData. It then checks frames, content size, visible items, request counters and
 * how many widgets exist after scrolling, resizing or clicking.
 */
#include "support/TestMain.h"

#include "platform/ui/CollectionView.h"

#include <QSet>

// QTest::addColumn and QFETCH need ScrollDirection registered as a metatype before it can be a
// column type.
Q_DECLARE_METATYPE(CollectionViewFlowLayout::ScrollDirection)

namespace {
// Cell that counts, in the static made, every Tile ever constructed, and in prepared how often
// this one went back through reuse.
class Tile : public CollectionViewCell
{
public:
    // Shared by every Tile and reset by each Fixture's constructor, so it counts the tiles built
    // since the latest fixture was made.
    static int made;
    int prepared = 0;
    Tile() { ++made; }
    // Keeps the base class's behaviour, then counts; scrollingThroughAsksEachItemOnce requires
    // every cell still visible at the end to show at least one reuse.
    void prepareForReuse() override
    {
        CollectionViewCell::prepareForReuse();
        ++prepared;
    }
};
int Tile::made = 0;

// A grid's data: items per section, optional per-item sizes and per-section insets, and counts of
// what the collection asked for.
class Grid : public QObject, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
public:
    // One section with no items until a test sets its own counts.
    QList<int> itemsPerSection{0};
    std::function<QSizeF(const IndexPath &)> size; // null: the layout's item size
    std::function<EdgeInsets(int)> inset;          // null: the layout's inset
    QSizeF headerSize;
    bool twoKinds = false;
    // Tests set these counters to zero before a step, then read what that step alone asked for.
    int cellRequests = 0;
    int sizeRequests = 0;
    QList<IndexPath> selected;

    int numberOfSections(CollectionView *) override { return itemsPerSection.size(); }
    // value() gives 0 for a section index outside the list; a negative count such as -3 is passed
    // on unchanged.
    int numberOfItemsInSection(CollectionView *, int section) override { return itemsPerSection.value(section); }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *cv, const IndexPath &ip) override
    {
        ++cellRequests;
        // With twoKinds, odd items come from the "odd" pool and even ones from "even": item 3
        // takes "odd", item 4 takes "even". Otherwise every item uses "even".
        const QString id = twoKinds && ip.item() % 2 ? QStringLiteral("odd") : QStringLiteral("even");
        CollectionViewCell *cell = cv->dequeueReusableCellWithReuseIdentifier(id, ip);
        // A null cell is passed on; a cell from the wrong pool aborts the whole run, which is how
        // the two-kind test catches mixed pools.
        if (cell && cell->reuseIdentifier() != id)
            qFatal("the pool of one identifier gave a cell of another");
        return cell;
    }
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *cv, const QString &kind,
                                                              const IndexPath &ip) override
    {
        // Every supplementary view, whatever its kind, is asked for under "head", the only
        // identifier Fixture registers for headers.
        return cv->dequeueReusableSupplementaryViewOfKind(kind, QStringLiteral("head"), ip);
    }
    QSizeF sizeForItemAtIndexPath(CollectionView *cv, CollectionViewFlowLayout *layout, const IndexPath &ip) override
    {
        ++sizeRequests;
        // Counted even when the base answer is used, so sizeRequests shows how often the layout
        // asks, not how often a custom size applies.
        return size ? size(ip) : CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(cv, layout, ip);
    }
    EdgeInsets insetForSectionAtIndex(CollectionView *cv, CollectionViewFlowLayout *layout, int section) override
    {
        return inset ? inset(section) : CollectionViewDelegateFlowLayout::insetForSectionAtIndex(cv, layout, section);
    }
    QSizeF referenceSizeForHeaderInSection(CollectionView *, CollectionViewFlowLayout *, int) override
    {
        // The same size for every section; the default empty QSizeF stands for no header.
        return headerSize;
    }
    // Kept in order, so tests can count selections and look at the latest one.
    void didSelectItemAtIndexPath(CollectionView *, const IndexPath &ip) override { selected << ip; }
};

// A collection wired to a grid, with the two cell kinds and the header registered.
struct Fixture
{
    // The grid is declared before the view, so the view is destroyed first and never outlives the
    // source and delegate it points to.
    Grid grid;
    CollectionView view;
    explicit Fixture(QSize size = QSize(320, 480))
    {
        // Reset here so tile counts start at zero in each test.
        Tile::made = 0;
        view.resize(size);
        // The same class under two identifiers, which gives two separate reuse pools.
        view.registerClass<Tile>("even");
        view.registerClass<Tile>("odd");
        view.registerClassForSupplementaryViewOfKind<CollectionReusableView>(CollectionView::elementKindSectionHeader,
                                                                             "head");
        view.setDataSource(&grid);
        view.setDelegate(&grid);
    }
    // The goods grid: two columns of 155 x 200 with 10 between them and between lines.
    void twoColumns(int items)
    {
        // Two 155-wide items with 10 between them fill the 320-wide view exactly, so each line
        // holds two items and lines start every 210 points.
        auto *layout = view.collectionViewLayout();
        layout->setItemSize({155, 200});
        layout->setMinimumInteritemSpacing(10);
        layout->setMinimumLineSpacing(10);
        grid.itemsPerSection = {items};
        view.reloadData();
    }
};

// Inclusive at both ends, all in section 0: itemRange(0, 5) gives six paths.
QList<IndexPath> itemRange(int first, int last)
{
    QList<IndexPath> paths;
    for (int i = first; i <= last; ++i)
        paths << IndexPath(0, i);
    return paths;
}
} // namespace

class TestCollectionView : public QObject
{
    Q_OBJECT
private slots:
    void largeGridShowsOnlyVisibleItems_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("firstItem");
        QTest::addColumn<int>("lastItem");
        // Lines start every 210 points; 480 points show three lines.
        QTest::newRow("top") << 0.0 << 0 << 5;
        QTest::newRow("middle") << 2500 * 210.0 << 5000 << 5005;
        QTest::newRow("end, clamped") << 1e9 << 9994 << 9999;
    }
    void largeGridShowsOnlyVisibleItems()
    {
        QFETCH(qreal, offset);
        QFETCH(int, firstItem);
        QFETCH(int, lastItem);
        Fixture f;
        f.twoColumns(10000);
        // Every item is sized once during reloadData, even though only six cells are made.
        QCOMPARE(f.grid.sizeRequests, 10000);
        QCOMPARE(f.view.contentSize(), QSizeF(320, 5000 * 200 + 4999 * 10));
        // Only the items of the first three lines get a cell.
        QCOMPARE(f.grid.cellRequests, 6);

        f.grid.cellRequests = 0;
        f.view.setContentOffset({0, offset});
        QCOMPARE(f.view.indexPathsForVisibleItems(), itemRange(firstItem, lastItem));
        // Scrolling to the top again asks for nothing new; any other offset asks once for each of
        // the six items now on screen.
        QCOMPARE(f.grid.cellRequests, offset == 0 ? 0 : 6);
        QCOMPARE(Tile::made, 6); // the tiles that left were handed out again
        QCOMPARE(f.view.findChildren<CollectionViewCell *>().size(), 6);
        QCOMPARE(f.grid.sizeRequests, 10000);
        // firstItem is always the left item of its line, so the next one is in the right column,
        // at 155 + 10 = 165.
        const QRectF second = f.view.layoutAttributesForItemAtIndexPath(IndexPath(0, firstItem + 1)).frame;
        QCOMPARE(second.left(), 165.0);
        // The cell's geometry equals the layout frame itself, even far down, without taking off
        // the content offset.
        QCOMPARE(f.view.cellForItemAtIndexPath(IndexPath(0, firstItem + 1))->geometry(), second.toRect());
    }

    void scrollingThroughAsksEachItemOnce()
    {
        Fixture f;
        f.grid.twoKinds = true; // the data source stops the test if the pools mix
        f.twoColumns(10000);
        const auto first = f.view.visibleCells();
        const QSet<CollectionViewCell *> initial(first.begin(), first.end());
        // Steps of 97 points are shorter than a 210-point line, so no line is skipped; scrolling
        // only down, each item comes on screen once and is asked for once.
        for (qreal y = 0; y < f.view.contentSize().height(); y += 97)
            f.view.setContentOffset({0, y});
        QCOMPARE(f.grid.cellRequests, 10000);
        // Six cells show at once; the two pools may need a few more tiles, but scrolling must not
        // build one per item.
        QVERIFY2(Tile::made <= 10, qPrintable(QString::number(Tile::made)));
        const auto last = f.view.visibleCells();
        for (CollectionViewCell *cell : last) {
            // A cell seen at the end is either one of the first six or one of the extra tiles.
            QVERIFY(initial.contains(cell) || Tile::made > 6);
            // The identifier always matches the parity of the item the cell now shows.
            QCOMPARE(cell->reuseIdentifier(), f.view.indexPathForCell(cell).item() % 2 ? "odd" : "even");
            QVERIFY(static_cast<Tile *>(cell)->prepared > 0);
        }
    }

    void flowLayoutFrames_data()
    {
        using Dir = CollectionViewFlowLayout::ScrollDirection;
        QTest::addColumn<Dir>("direction");
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<EdgeInsets>("inset");
        QTest::addColumn<QSizeF>("header");
        QTest::addColumn<qreal>("lineSpacing");
        QTest::addColumn<QList<QRectF>>("frames");
        QTest::addColumn<QSizeF>("content");
        const QList<QSizeF> five(5, QSizeF(90, 50));
        // Three 90-wide items with 10 between take 290 of 320; the spare 50 is split over the two
        // gaps, giving x 0, 115, 230. The last line keeps 10, giving 0, 100.
        QTest::newRow("full lines share the spare room, the last does not")
            << Dir::Vertical << five << EdgeInsets{} << QSizeF() << 10.0
            << QList<QRectF>{{0, 0, 90, 50}, {115, 0, 90, 50}, {230, 0, 90, 50}, {0, 60, 90, 50}, {100, 60, 90, 50}}
            << QSizeF(320, 110);
        // Insets are top, left, bottom, right: 290 across leaves room for exactly two 140-wide
        // items; lines at 5 and 55, plus 7 below, make 102.
        QTest::newRow("section inset")
            << Dir::Vertical << QList<QSizeF>(3, QSizeF(140, 40)) << EdgeInsets{5, 15, 7, 15} << QSizeF() << 10.0
            << QList<QRectF>{{15, 5, 140, 40}, {165, 5, 140, 40}, {15, 55, 140, 40}} << QSizeF(320, 102);
        QTest::newRow("header above the items")
            << Dir::Vertical << QList<QSizeF>(1, QSizeF(100, 100)) << EdgeInsets{} << QSizeF(0, 30) << 10.0
            << QList<QRectF>{{0, 30, 100, 100}} << QSizeF(320, 130);
        // The line is as tall as its tallest item (100), so the 50-tall one sits at 25.
        QTest::newRow("items of a line are centred across it")
            << Dir::Vertical << QList<QSizeF>{{100, 50}, {100, 100}} << EdgeInsets{} << QSizeF() << 10.0
            << QList<QRectF>{{0, 25, 100, 50}, {110, 0, 100, 100}} << QSizeF(320, 100);
        QTest::newRow("wider than the view: alone on its line")
            << Dir::Vertical << QList<QSizeF>{{400, 20}, {10, 20}} << EdgeInsets{} << QSizeF() << 10.0
            << QList<QRectF>{{0, 0, 400, 20}, {0, 30, 10, 20}} << QSizeF(320, 50);
        QTest::newRow("horizontal pages")
            << Dir::Horizontal << QList<QSizeF>(3, QSizeF(320, 480)) << EdgeInsets{} << QSizeF() << 0.0
            << QList<QRectF>{{0, 0, 320, 480}, {320, 0, 320, 480}, {640, 0, 320, 480}} << QSizeF(960, 480);
        // Horizontally the header takes 20 along x; two 230-tall items in 480 leave 20 spare, used
        // as the gap, so the second starts at 250 and the next column at 20 + 100 + 10 = 130.
        QTest::newRow("horizontal columns fill top to bottom")
            << Dir::Horizontal << QList<QSizeF>(3, QSizeF(100, 230)) << EdgeInsets{} << QSizeF(20, 0) << 10.0
            << QList<QRectF>{{20, 0, 100, 230}, {20, 250, 100, 230}, {130, 0, 100, 230}} << QSizeF(230, 480);
        // The -10 item counts as 0 x 0 and is centred at 25 in the 50-high line; the negative
        // inset and header count as zero, and the second item starts after 0 + 10.
        QTest::newRow("negative sizes count as none")
            << Dir::Vertical << QList<QSizeF>{{-10, -10}, {50, 50}} << EdgeInsets{-5, -5, 0, 0} << QSizeF(-1, -1) << 10.0
            << QList<QRectF>{{0, 25, 0, 0}, {10, 0, 50, 50}} << QSizeF(320, 50);
    }
    void flowLayoutFrames()
    {
        QFETCH(CollectionViewFlowLayout::ScrollDirection, direction);
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(EdgeInsets, inset);
        QFETCH(QSizeF, header);
        QFETCH(qreal, lineSpacing);
        QFETCH(QList<QRectF>, frames);
        QFETCH(QSizeF, content);
        Fixture f;
        // Each item's size, the inset and the header come from the delegate; spacing from the layout.
        f.view.collectionViewLayout()->setScrollDirection(direction);
        f.view.collectionViewLayout()->setMinimumLineSpacing(lineSpacing);
        f.grid.itemsPerSection = {int(sizes.size())};
        f.grid.size = [sizes](const IndexPath &ip) { return sizes.value(ip.item()); };
        f.grid.inset = [inset](int) { return inset; };
        f.grid.headerSize = header;
        f.view.reloadData();
        for (int i = 0; i < frames.size(); ++i)
            QCOMPARE(f.view.layoutAttributesForItemAtIndexPath(IndexPath(0, i)).frame, frames[i]);
        QCOMPARE(f.view.contentSize(), content);
        if (!header.isEmpty())
            QVERIFY(f.view.supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath(0, 0)));
    }

    // Items that all take the layout's size (no delegate sizes them) are placed without a frame
    // kept per item; they must land exactly where a delegate giving each that size puts them.
    void itemsOfTheLayoutsSizeLandAsSizedOnes_data()
    {
        using Dir = CollectionViewFlowLayout::ScrollDirection;
        QTest::addColumn<Dir>("direction");
        QTest::addColumn<QSizeF>("item");
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<EdgeInsets>("inset");
        QTest::newRow("goods grid") << Dir::Vertical << QSizeF(155, 200) << 10000 << 10.0 << EdgeInsets{5, 7.5, 5, 7.5};
        QTest::newRow("spare room shared") << Dir::Vertical << QSizeF(90, 50) << 7 << 10.0 << EdgeInsets{};
        QTest::newRow("full last line") << Dir::Vertical << QSizeF(90, 50) << 6 << 10.0 << EdgeInsets{};
        QTest::newRow("exactly two a line") << Dir::Vertical << QSizeF(160, 50) << 5 << 0.0 << EdgeInsets{};
        QTest::newRow("wider than the view") << Dir::Vertical << QSizeF(400, 20) << 3 << 10.0 << EdgeInsets{};
        QTest::newRow("one") << Dir::Vertical << QSizeF(100, 100) << 1 << 10.0 << EdgeInsets{3, 4, 5, 6};
        QTest::newRow("none") << Dir::Vertical << QSizeF(100, 100) << 0 << 10.0 << EdgeInsets{3, 4, 5, 6};
        QTest::newRow("no size") << Dir::Vertical << QSizeF(0, 0) << 4 << 0.0 << EdgeInsets{};
        QTest::newRow("horizontal") << Dir::Horizontal << QSizeF(100, 230) << 9 << 10.0 << EdgeInsets{2, 0, 0, 3};
    }
    void itemsOfTheLayoutsSizeLandAsSizedOnes()
    {
        QFETCH(CollectionViewFlowLayout::ScrollDirection, direction);
        QFETCH(QSizeF, item);
        QFETCH(int, count);
        QFETCH(qreal, spacing);
        QFETCH(EdgeInsets, inset);
        // Two fixtures with the same layout settings: sized answers every size through the
        // delegate, plain has no delegate.
        Fixture sized, plain;
        for (Fixture *f : {&sized, &plain}) {
            CollectionViewFlowLayout *layout = f->view.collectionViewLayout();
            layout->setScrollDirection(direction);
            layout->setItemSize(item);
            layout->setMinimumLineSpacing(spacing);
            layout->setMinimumInteritemSpacing(spacing);
            layout->setSectionInset(inset);
            f->grid.itemsPerSection = {count};
        }
        sized.grid.size = [item](const IndexPath &) { return item; };
        // Without a delegate nothing can be asked for a size, so the layout falls back on its own
        // item size.
        plain.view.setDelegate(nullptr);
        sized.view.reloadData();
        plain.view.reloadData();
        QCOMPARE(plain.grid.sizeRequests, 0);
        QCOMPARE(plain.view.contentSize(), sized.view.contentSize());
        QCOMPARE(plain.view.numberOfItemsInSection(0), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(plain.view.layoutAttributesForItemAtIndexPath(IndexPath(0, i)).frame,
                     sized.view.layoutAttributesForItemAtIndexPath(IndexPath(0, i)).frame);
        // Looked up by place: the same items, also across the middle and the end.
        const QSizeF content = sized.view.contentSize();
        // A 250 x 250 square starting 100 points before the start, the middle and the end of the
        // content; both views must list the same elements in the same order.
        for (qreal at : {0.0, 0.5, 1.0}) {
            const QPointF corner = direction == CollectionViewFlowLayout::ScrollDirection::Vertical
                ? QPointF(0, content.height() * at - 100)
                : QPointF(content.width() * at - 100, 0);
            const QRectF rect(corner, QSizeF(250, 250));
            const auto paths = [&rect](CollectionView &view) {
                QList<IndexPath> found;
                for (const auto &element : view.layoutAttributesForElementsInRect(rect))
                    found << element.indexPath;
                return found;
            };
            QCOMPARE(paths(plain.view), paths(sized.view));
        }
        // An offset past the end, so both views clamp it; the items seen there must agree.
        plain.view.setContentOffset(QPointF(content.width(), content.height()));
        sized.view.setContentOffset(QPointF(content.width(), content.height()));
        QCOMPARE(plain.view.indexPathsForVisibleItems(), sized.view.indexPathsForVisibleItems());
    }

    void sectionsFollowEachOtherWithTheirHeaders()
    {
        Fixture f;
        auto *layout = f.view.collectionViewLayout();
        layout->setItemSize({100, 100});
        layout->setHeaderReferenceSize({0, 40}); // every section: without a flow delegate answer
        f.grid.headerSize = QSizeF(0, 40);
        f.grid.itemsPerSection = {4, 2};
        // Only section 0 has an inset, 10 above and below its items.
        f.grid.inset = [](int section) { return section == 0 ? EdgeInsets{10, 0, 10, 0} : EdgeInsets{}; };
        f.view.reloadData();
        // Section 0: header 0-40, inset 10, lines at 50 and 160, inset 10 → ends at 270.
        QCOMPARE(f.view.layoutAttributesForItemAtIndexPath(IndexPath(0, 3)).frame, QRectF(0, 160, 100, 100));
        // Section 1's header starts where section 0 ends and spans the full 320 width.
        QCOMPARE(f.view.layoutAttributesForSupplementaryElementOfKind(CollectionView::elementKindSectionHeader,
                                                                      IndexPath(1, 0)).frame,
                 QRectF(0, 270, 320, 40));
        // Section 1's items start below its 40-tall header: 270 + 40.
        QCOMPARE(f.view.layoutAttributesForItemAtIndexPath(IndexPath(1, 0)).frame, QRectF(0, 310, 100, 100));
        auto *header = f.view.supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath(1, 0));
        QVERIFY(header);
        QCOMPARE(header->geometry(), QRect(0, 270, 320, 40));

        // Scrolled away and back, the header comes from its pool.
        f.grid.itemsPerSection = {4, 200};
        f.view.reloadData();
        f.view.setContentOffset({0, 5000});
        // A header scrolled out of view has no view attached.
        QVERIFY(!f.view.supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath(1, 0)));
        f.view.setContentOffset({0, 0});
        auto *again = f.view.supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath(1, 0));
        // With one header scrolled away, the view that comes back can be either the one used
        // before or the one section 0 had.
        QVERIFY(again == header
                || again == f.view.supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath(0, 0)));
        // Two reusable views beyond the cells means only the two headers exist; the round trip
        // built no new one.
        QCOMPARE(f.view.findChildren<CollectionReusableView *>().size()
                     - f.view.findChildren<CollectionViewCell *>().size(),
                 2);
    }

    void reloadPicksUpNewCountsAndSizes()
    {
        Fixture f;
        f.twoColumns(1000);
        // Scrolled far down before the data shrinks, to show the offset is brought back in range.
        f.view.setContentOffset({0, 50000});
        f.grid.itemsPerSection = {3};
        f.grid.size = [](const IndexPath &) { return QSizeF(300, 90); };
        f.view.reloadData();
        QCOMPARE(f.view.numberOfItemsInSection(0), 3);
        // Three 300-wide items fit one per line: 3 * 90 + 2 * 10 = 290.
        QCOMPARE(f.view.contentSize(), QSizeF(320, 3 * 90 + 2 * 10));
        // The 290-high content is shorter than the 480-high view, so the offset returns to 0.
        QCOMPARE(f.view.contentOffset(), QPointF(0, 0));
        QCOMPARE(f.view.indexPathsForVisibleItems(), itemRange(0, 2));
        // Item 2 starts on the third line at 2 * (90 + 10) = 200.
        QCOMPARE(f.view.cellForItemAtIndexPath(IndexPath(0, 2))->geometry(), QRect(0, 200, 300, 90));
        QCOMPARE(f.view.cellForItemAtIndexPath(IndexPath(0, 3)), nullptr);
    }

    void resizeMovesItemsWithoutAskingSizesAgain()
    {
        Fixture f;
        f.twoColumns(100);
        f.grid.sizeRequests = 0;
        // At 500 wide, 3 * 155 + 2 * 10 = 485 fits three columns.
        f.view.resize(500, 480); // three columns now fit
        // Sizes from the previous reload are reused; only positions change.
        QCOMPARE(f.grid.sizeRequests, 0);
        // Item 2 moves up onto the first line.
        QCOMPARE(f.view.layoutAttributesForItemAtIndexPath(IndexPath(0, 2)).frame.top(), 0.0);
        // Lines at 0, 210 and 420 start within 480 points: three lines of three.
        QCOMPARE(f.view.indexPathsForVisibleItems().size(), 9);
    }

    void tapSelectsTheItemUnderTheFinger()
    {
        Fixture f;
        f.twoColumns(100);
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        // A point inside cell 3's widget, which lies on the second line, right column.
        QTest::mouseClick(f.view.cellForItemAtIndexPath(IndexPath(0, 3)), Qt::LeftButton, {}, {10, 10});
        QCOMPARE(f.grid.selected, QList<IndexPath>{IndexPath(0, 3)});
        QVERIFY(f.view.cellForItemAtIndexPath(IndexPath(0, 3))->isSelected());
        // The gap between tiles belongs to no item.
        QTest::mouseClick(&f.view, Qt::LeftButton, {}, {160, 100});
        QCOMPARE(f.grid.selected.size(), 1);
        f.view.setContentOffset({0, 2100});
        QTest::mouseClick(f.view.cellForItemAtIndexPath(IndexPath(0, 21)), Qt::LeftButton);
        QCOMPARE(f.grid.selected.last(), IndexPath(0, 21));
        // Once selection is off, a click reaches neither the delegate nor the selected list.
        f.view.setAllowsSelection(false);
        QTest::mouseClick(f.view.cellForItemAtIndexPath(IndexPath(0, 22)), Qt::LeftButton);
        QCOMPARE(f.grid.selected.size(), 2);
    }

    void pagerScrollsToAnItem()
    {
        Fixture f;
        auto *layout = f.view.collectionViewLayout();
        layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
        layout->setItemSize({320, 480});
        layout->setMinimumLineSpacing(0);
        f.view.setPagingEnabled(true);
        f.grid.itemsPerSection = {5};
        f.view.reloadData();
        f.view.scrollToItemAtIndexPath(IndexPath(0, 3), CollectionView::ScrollPosition::Left, false);
        // Item 3 of full-width pages starts at 3 * 320.
        QCOMPARE(f.view.contentOffset(), QPointF(960, 0));
        QCOMPARE(f.view.indexPathsForVisibleItems(), itemRange(3, 3));
        // There is no item 99, so the offset stays where it was.
        f.view.scrollToItemAtIndexPath(IndexPath(0, 99), CollectionView::ScrollPosition::Left, false);
        QCOMPARE(f.view.contentOffset(), QPointF(960, 0));
    }

    void oddDataDoesNotCrash_data()
    {
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QSizeF>("itemSize");
        QTest::newRow("no sections") << QList<int>{} << QSizeF(50, 50);
        QTest::newRow("empty section") << QList<int>{0} << QSizeF(50, 50);
        // A negative count is treated as no items.
        QTest::newRow("negative count") << QList<int>{-3} << QSizeF(50, 50);
        // Zero-size items with zero line spacing give content with no height at all.
        QTest::newRow("zero-size items") << QList<int>{10000} << QSizeF(0, 0);
    }
    void oddDataDoesNotCrash()
    {
        QFETCH(QList<int>, items);
        QFETCH(QSizeF, itemSize);
        Fixture f;
        f.grid.itemsPerSection = items;
        f.grid.size = [itemSize](const IndexPath &) { return itemSize; };
        f.view.collectionViewLayout()->setMinimumLineSpacing(0);
        f.view.reloadData();
        // Scrolling past content of no height must not reach any item.
        f.view.setContentOffset({0, 500});
        QCOMPARE(f.view.contentSize().height(), 0.0);
        QCOMPARE(f.grid.cellRequests, 0);
        QCOMPARE(f.view.cellForItemAtIndexPath(IndexPath(0, 0)), nullptr);
        QCOMPARE(f.view.indexPathForItemAtPoint({5, 5}), IndexPath());
        QVERIFY(!f.view.layoutAttributesForItemAtIndexPath(IndexPath(7, 7)).isValid());
        // Selecting a path that does not exist is ignored.
        f.view.selectItemAtIndexPath(IndexPath(7, 7), false);
        QVERIFY(f.view.indexPathsForSelectedItems().isEmpty());
    }

    void unregisteredIdentifierGivesAnEmptyTile()
    {
        CollectionView view;
        view.resize(320, 480);
        struct Source : CollectionViewDataSource {
            int numberOfItemsInSection(CollectionView *, int) override { return 2; }
            CollectionViewCell *cellForItemAtIndexPath(CollectionView *cv, const IndexPath &ip) override
            {
                return cv->dequeueReusableCellWithReuseIdentifier("missing", ip);
            }
        } source;
        // Each call absorbs one warning, one for each of the two items; an expected warning that
        // never arrives fails the test.
        QTest::ignoreMessage(QtWarningMsg, "CollectionView: no cell class registered for \"missing\"");
        QTest::ignoreMessage(QtWarningMsg, "CollectionView: no cell class registered for \"missing\"");
        view.setDataSource(&source);
        view.reloadData();
        // Both items still get a visible cell even though no class is registered for their
        // identifier.
        QCOMPARE(view.visibleCells().size(), 2);
    }
};

ZOV_TEST_MAIN(TestCollectionView)
#include "tst_CollectionView.moc"
