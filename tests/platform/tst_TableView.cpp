/*
 * Checks that TableView asks its data source only for the rows it shows, reuses cells that scroll
 * away, and lays out rows, section headers and table header and footer views where the tests
 * compute they should be. Rows serves as both data source and delegate and counts every height
 * request, cell request, made cell and reused cell, so each test can compare those counts with the
 * rows it expects to see. Table wires a Rows to a 320 x 480 view. Most tests then call reloadData
 * or setContentOffset and check visible rows, geometry and counters. The *_data slots supply the
 * cases run by the slot of the same name.
 */
#include "support/TestMain.h"

#include "platform/ui/TableView.h"

#include <QSet>

namespace {
// A table's data: rows per section, a height rule, and counts of what the table asked for.
class Rows : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    // One empty section by default; numberOfSections returns this list's size, so an empty list
    // means no sections at all.
    QList<int> rowsPerSection{0};
    // Every row is 44 high unless a test swaps in another rule before reloading.
    std::function<qreal(const IndexPath &)> height = [](const IndexPath &) { return 44.0; };
    qreal headerHeight = 0;
    // Even rows and odd rows come from different pools when set.
    bool twoKinds = false;
    // These counters are only ever added to here, so tests reset them by hand before the step they
    // measure.
    int cellRequests = 0;
    int heightRequests = 0;
    // Each cell request takes exactly one branch below, so cellsMade plus reused always equals
    // cellRequests.
    int cellsMade = 0;
    int reused = 0;
    QList<IndexPath> selected;
    QList<IndexPath> endedDisplaying;

    int numberOfSections(TableView *) override { return rowsPerSection.size(); }
    // QList::value gives 0 for an index out of range, so a section the view asks about beyond the
    // list has no rows.
    int numberOfRowsInSection(TableView *, int section) override { return rowsPerSection.value(section); }
    TableViewCell *cellForRowAtIndexPath(TableView *tv, const IndexPath &ip) override
    {
        ++cellRequests;
        // Only odd rows use the "odd" pool, and only when twoKinds is set: row 3 gets "odd" and
        // row 4 gets "even"; with twoKinds off every row is "even".
        const QString id = twoKinds && ip.row % 2 ? QStringLiteral("odd") : QStringLiteral("even");
        // Called without an index path, so a null result means the pool is empty and a cell must
        // be made below.
        TableViewCell *cell = tv->dequeueReusableCellWithIdentifier(id);
        if (cell) {
            ++reused;
            if (cell->reuseIdentifier() != id)
                qFatal("the pool of one identifier gave a cell of another");
        } else {
            ++cellsMade;
            cell = new TableViewCell(TableViewCell::Style::Default, id);
        }
        // The text is "section.row", for example "0.52", set on reused cells too so no old row's
        // text stays.
        cell->textLabel()->setText(QStringLiteral("%1.%2").arg(ip.section).arg(ip.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &ip) override
    {
        ++heightRequests;
        return height(ip);
    }
    qreal heightForHeaderInSection(TableView *, int) override { return headerHeight; }
    QWidget *viewForHeaderInSection(TableView *, int section) override
    {
        // A new label on each call, named "header<n>" so a test can find it by section.
        auto *label = new QLabel(QStringLiteral("header %1").arg(section));
        label->setObjectName(QStringLiteral("header%1").arg(section));
        return label;
    }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &ip) override { selected << ip; }
    void didEndDisplayingCell(TableView *, TableViewCell *, const IndexPath &ip) override { endedDisplaying << ip; }
};

// Paths in section 0 from first to last inclusive; first greater than last gives an empty list.
QList<IndexPath> rowRange(int first, int last)
{
    QList<IndexPath> paths;
    for (int r = first; r <= last; ++r)
        paths << IndexPath(0, r);
    return paths;
}

// A 320 x 480 table wired to its rows; the test reloads it when it has set the rows up.
struct Table
{
    Rows rows;
    TableView view;
    // rows is declared before view, so the view is destroyed first and never outlives the source
    // and delegate it was given.
    explicit Table(const QList<int> &rowsPerSection, TableView::Style style = TableView::Style::Plain) : view(style)
    {
        rows.rowsPerSection = rowsPerSection;
        view.resize(320, 480);
        view.setDataSource(&rows);
        view.setDelegate(&rows);
    }
};

// findChildren searches all descendants, so every cell the view still parents counts, whether it
// is shown or not.
int cellWidgets(const TableView &tv)
{
    return tv.findChildren<TableViewCell *>().size();
}
} // namespace

// Each private slot is one Qt Test case; a slot ending in _data fills the table of rows that
// QFETCH reads in the slot of the same name.
class TestTableView : public QObject
{
    Q_OBJECT
private slots:
    // 10,000 rows of 44 in a 320 x 480 view: 11 rows fit, 12 when one is cut at the top.
    void largeTableShowsOnlyVisibleRows_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        // 480 / 44 is about 10.9, so rows 0 to 10 are at least partly visible.
        QTest::newRow("top") << 0.0 << 0 << 10;
        // Row 5000 starts at 220000, so 20 points of it sit above the view; the bottom edge at
        // 220500 falls inside row 5011 (220484 to 220528).
        QTest::newRow("middle") << 5000.0 * 44 + 20 << 5000 << 5011;
        // The offset clamps to 440000 - 480 = 439520, and 439520 / 44 is about 9989.1, so row 9989
        // is the first visible.
        QTest::newRow("end, clamped") << 1e9 << 9989 << 9999;
    }
    void largeTableShowsOnlyVisibleRows()
    {
        QFETCH(qreal, offset);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        Table table({10000});
        Rows &rows = table.rows;
        TableView &tv = table.view;
        tv.reloadData();
        // Each height is asked once on reload, because the content size is the sum of all 10000
        // heights.
        QCOMPARE(rows.heightRequests, 10000);
        QCOMPARE(tv.contentSize(), QSizeF(320, 440000));
        QCOMPARE(rows.cellRequests, 11);

        rows.cellRequests = 0;
        tv.setContentOffset({0, offset});
        QCOMPARE(tv.indexPathsForVisibleRows(), rowRange(firstRow, lastRow));
        const int shown = lastRow - firstRow + 1;
        // At offset 0 the rows on screen do not change, so no cell is asked for; in the other
        // cases none of the new rows overlapped the first screen, so every shown row is asked for.
        QCOMPARE(rows.cellRequests, offset == 0 ? 0 : shown);
        // Cells that left came back for the new rows: no more widgets than ever fitted at once.
        QVERIFY2(cellWidgets(tv) <= 12, qPrintable(QString::number(cellWidgets(tv))));
        QCOMPARE(rows.heightRequests, 10000); // heights are kept, not asked again on scrolling
        // The cell sits exactly on its row's rect, in the same coordinates that
        // rectForRowAtIndexPath uses.
        QCOMPARE(tv.cellForRowAtIndexPath(IndexPath(0, firstRow))->geometry(),
                 tv.rectForRowAtIndexPath(IndexPath(0, firstRow)).toRect());
        // A row well off screen has no cell: row 5000 for the top case, row 0 for the others.
        QCOMPARE(tv.cellForRowAtIndexPath(IndexPath(0, firstRow == 0 ? 5000 : 0)), nullptr);
    }

    void scrollingThroughAskesEachRowOnceAndReuses()
    {
        Table table({10000});
        Rows &rows = table.rows;
        TableView &tv = table.view;
        tv.reloadData();
        const auto first = tv.visibleCells();
        const QSet<TableViewCell *> initial(first.begin(), first.end());
        // Steps of 37 are smaller than a row of 44, so every row comes into view at least once;
        // the last offsets clamp to 439520.
        for (qreal y = 0; y <= 440000; y += 37)
            tv.setContentOffset({0, y});
        // Each of the 10000 rows is asked for exactly once: a row keeps its cell for as long as it
        // stays visible.
        QCOMPARE(rows.cellRequests, 10000);
        QVERIFY2(rows.cellsMade <= 12, qPrintable(QString::number(rows.cellsMade)));
        QVERIFY(cellWidgets(tv) <= 12);
        QCOMPARE(rows.reused, rows.cellRequests - rows.cellsMade);
        // The very widgets of the first screen are among those showing the last rows.
        const auto last = tv.visibleCells();
        QVERIFY(std::any_of(last.begin(), last.end(), [&](TableViewCell *c) { return initial.contains(c); }));
        // Every row was shown once, and all but those still on screen have left it.
        QCOMPARE(rows.endedDisplaying.size(), 10000 - last.size());
    }

    void identifiersHaveTheirOwnPools()
    {
        Table table({1000});
        Rows &rows = table.rows;
        TableView &tv = table.view;
        rows.twoKinds = true; // the data source stops the test if a pool mixes them
        // No reloadData first: setting an offset is enough to make the view load its rows.
        for (qreal y = 0; y <= 20000; y += 50)
            tv.setContentOffset({0, y});
        for (const IndexPath &ip : tv.indexPathsForVisibleRows())
            QCOMPARE(tv.cellForRowAtIndexPath(ip)->reuseIdentifier(), ip.row % 2 ? "odd" : "even");
        QVERIFY(rows.cellsMade <= 14);
    }

    void reusedCellIsPreparedAndForgetsSelection()
    {
        struct Cell : TableViewCell {
            using TableViewCell::TableViewCell;
            int prepared = 0;
            void prepareForReuse() override { TableViewCell::prepareForReuse(); ++prepared; }
        };
        TableView tv;
        tv.resize(320, 100);
        // With a registered class, dequeuing with an index path gives a cell even when the pool is
        // empty, so this source never returns null.
        tv.registerClass<Cell>("c");
        struct Source : TableViewDataSource {
            int numberOfRowsInSection(TableView *, int) override { return 100; }
            TableViewCell *cellForRowAtIndexPath(TableView *tv, const IndexPath &ip) override
            {
                return tv->dequeueReusableCellWithIdentifier("c", ip);
            }
        } source;
        tv.setDataSource(&source);
        tv.reloadData();
        auto *cell = static_cast<Cell *>(tv.cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        tv.selectRowAtIndexPath(IndexPath(0, 0), false);
        QVERIFY(cell->isSelected());
        // At 440 the rows from 10 on fill the 100-high view, so row 0's cell leaves the screen and
        // is taken again for a new row.
        tv.setContentOffset({0, 44 * 10});
        QCOMPARE(tv.indexPathForCell(cell).section, 0);
        QVERIFY(tv.indexPathForCell(cell).row >= 10);
        // prepareForReuse ran once, when the cell was taken from the pool for its new row.
        QCOMPARE(cell->prepared, 1);
        QVERIFY(!cell->isSelected());
    }

    void reloadPicksUpNewCountsAndHeights()
    {
        Table table({200});
        Rows &rows = table.rows;
        TableView &tv = table.view;
        tv.reloadData();
        tv.setContentOffset({0, 5000});

        // New counts and heights take effect only at the next reloadData.
        rows.rowsPerSection = {3};
        rows.height = [](const IndexPath &) { return 100.0; };
        tv.reloadData();
        QCOMPARE(tv.numberOfRowsInSection(0), 3);
        QCOMPARE(tv.contentSize().height(), 300.0);
        // Three rows of 100 give 300 points of content, less than the 480-high view, so the offset
        // of 5000 falls back to 0.
        QCOMPARE(tv.contentOffset(), QPointF(0, 0)); // the content shrank under the view
        QCOMPARE(tv.indexPathsForVisibleRows(), rowRange(0, 2));
        QCOMPARE(tv.cellForRowAtIndexPath(IndexPath(0, 2))->geometry(), QRect(0, 200, 320, 100));
        QCOMPARE(tv.cellForRowAtIndexPath(IndexPath(0, 3)), nullptr);
    }

    void reloadRowsAsksOnlyThoseRowsAgain()
    {
        Table table({50});
        Rows &rows = table.rows;
        TableView &tv = table.view;
        tv.reloadData();
        rows.heightRequests = rows.cellRequests = 0;
        rows.height = [](const IndexPath &ip) { return ip.row == 1 ? 144.0 : 44.0; };
        // The paths in section 3 and at row 999 do not exist and are skipped, so only row 1 is
        // asked again.
        tv.reloadRowsAtIndexPaths({IndexPath(0, 1), IndexPath(3, 3), IndexPath(0, 999)});
        QCOMPARE(rows.heightRequests, 1);
        QCOMPARE(rows.cellRequests, 1);
        // Row 1 grew from 44 to 144, so row 2 now starts at 44 + 144 = 188 and the content grows
        // by 100.
        QCOMPARE(tv.rectForRowAtIndexPath(IndexPath(0, 2)), QRectF(0, 44 + 144, 320, 44));
        QCOMPARE(tv.contentSize().height(), 50 * 44.0 + 100);
        // Row 2's cell was moved to its new place without being asked for again.
        QCOMPARE(tv.cellForRowAtIndexPath(IndexPath(0, 2))->y(), 188);
    }

    void sectionHeaders_data()
    {
        QTest::addColumn<TableView::Style>("style");
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<int>("header0Y");
        QTest::addColumn<int>("header1Y");
        // Each section: 30 header + 10 rows of 44 = 470 points.
        QTest::newRow("plain, at rest") << TableView::Style::Plain << 0.0 << 0 << 470;
        QTest::newRow("plain, held at the top") << TableView::Style::Plain << 200.0 << 200 << 470;
        // Header 1 starts at 470, so header 0 cannot stay at 460 without overlapping it and is
        // pushed up to 470 - 30 = 440.
        QTest::newRow("plain, pushed up by the next") << TableView::Style::Plain << 460.0 << 440 << 470;
        // Section 0 has scrolled fully away, so it has no header view, marked -1; header 1 is held
        // at the top, at 600.
        QTest::newRow("plain, second held") << TableView::Style::Plain << 600.0 << -1 << 600;
        // Grouped headers do not stick: header 0, at 0 to 30, is above the offset of 200 and has
        // no view.
        QTest::newRow("grouped scrolls away") << TableView::Style::Grouped << 200.0 << -1 << 470;
        QTest::newRow("grouped at rest") << TableView::Style::Grouped << 0.0 << 0 << 470;
    }
    void sectionHeaders()
    {
        QFETCH(TableView::Style, style);
        QFETCH(qreal, offset);
        QFETCH(int, header0Y);
        QFETCH(int, header1Y);
        Table table({10, 10, 10}, style);
        Rows &rows = table.rows;
        TableView &tv = table.view;
        rows.headerHeight = 30;
        tv.setSectionFooterHeight(0); // grouped tables have a footer gap by default
        tv.reloadData();
        QCOMPARE(tv.rectForHeaderInSection(1), QRectF(0, 470, 320, 30));
        QCOMPARE(tv.rectForRowAtIndexPath(IndexPath(1, 0)), QRectF(0, 500, 320, 44));
        tv.setContentOffset({0, offset});
        QWidget *h0 = tv.headerViewForSection(0);
        // -1 stands for "no header view" in the data rows.
        QCOMPARE(h0 ? h0->y() : -1, header0Y);
        QWidget *h1 = tv.headerViewForSection(1);
        QVERIFY(h1);
        QCOMPARE(h1->y(), header1Y);
        QCOMPARE(h1->size(), QSize(320, 30));
        QCOMPARE(qobject_cast<QLabel *>(h1)->text(), "header 1");
    }

    void tapSelectsTheRowUnderTheFinger()
    {
        Table table({100});
        Rows &rows = table.rows;
        TableView &tv = table.view;
        tv.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tv));
        // (100, 20) is inside row 3's cell, in the cell's own coordinates.
        QTest::mouseClick(tv.cellForRowAtIndexPath(IndexPath(0, 3)), Qt::LeftButton, {}, {100, 20});
        QCOMPARE(rows.selected, QList<IndexPath>{IndexPath(0, 3)});
        QCOMPARE(tv.indexPathForSelectedRow(), IndexPath(0, 3));
        QVERIFY(tv.cellForRowAtIndexPath(IndexPath(0, 3))->isSelected());

        // Row 50 is now at the top of the view, so row 52 has a visible cell.
        tv.setContentOffset({0, 44 * 50});
        // Through the label inside the cell, as a finger lands on the text.
        TableViewCell *cell = tv.cellForRowAtIndexPath(IndexPath(0, 52));
        QTest::mouseClick(cell->textLabel(), Qt::LeftButton, {}, {10, 10});
        QCOMPARE(rows.selected.last(), IndexPath(0, 52));

        // A drag that starts on a row scrolls and selects nothing.
        QTest::mousePress(cell, Qt::LeftButton, {}, {100, 30});
        QTest::mouseMove(cell, {100, 10});
        QTest::mouseRelease(cell, Qt::LeftButton, {}, {100, 10});
        QCOMPARE(rows.selected.size(), 2);
        // The finger moved up 20 points, so the content followed it and the offset grew by 20.
        QCOMPARE(tv.contentOffset(), QPointF(0, 44 * 50 + 20));

        tv.setAllowsSelection(false);
        // With selection turned off, the delegate is not told, so the list stays at two.
        QTest::mouseClick(tv.cellForRowAtIndexPath(IndexPath(0, 55)), Qt::LeftButton);
        QCOMPARE(rows.selected.size(), 2);
    }

    void tapOnAHeldHeaderSelectsNoRow()
    {
        Table table({20});
        Rows &rows = table.rows;
        TableView &tv = table.view;
        rows.headerHeight = 30;
        tv.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tv));
        // In the plain style, header 0 is held at the top of the view over the rows scrolling
        // beneath it.
        tv.setContentOffset({0, 300});
        QTest::mouseClick(tv.headerViewForSection(0), Qt::LeftButton, {}, {100, 10});
        QVERIFY(rows.selected.isEmpty());
    }

    void oddDataDoesNotCrash_data()
    {
        QTest::addColumn<QList<int>>("rowsPerSection");
        QTest::addColumn<qreal>("rowHeight");
        QTest::addColumn<qreal>("contentHeight");
        // Every case leaves no content: no rows, or rows whose height adds nothing, so no cell is
        // ever asked for.
        QTest::newRow("no sections") << QList<int>{} << 44.0 << 0.0;
        QTest::newRow("empty section") << QList<int>{0} << 44.0 << 0.0;
        QTest::newRow("negative count") << QList<int>{-5} << 44.0 << 0.0;
        // 10000 rows of no height are not shown, so none of their cells is asked for.
        QTest::newRow("zero-height rows") << QList<int>{10000} << 0.0 << 0.0;
        QTest::newRow("negative heights") << QList<int>{50} << -10.0 << 0.0;
        QTest::newRow("not a number") << QList<int>{50} << qQNaN() << 0.0;
    }
    void oddDataDoesNotCrash()
    {
        QFETCH(QList<int>, rowsPerSection);
        QFETCH(qreal, rowHeight);
        QFETCH(qreal, contentHeight);
        Rows rows;
        rows.rowsPerSection = rowsPerSection;
        rows.height = [rowHeight](const IndexPath &) { return rowHeight; };
        TableView tv;
        tv.resize(320, 480);
        tv.setDataSource(&rows);
        tv.setDelegate(&rows);
        tv.reloadData();
        // An offset beyond empty content must neither crash nor ask for cells.
        tv.setContentOffset({0, 1000});
        QCOMPARE(tv.contentSize().height(), contentHeight);
        QCOMPARE(rows.cellRequests, 0);
        QCOMPARE(cellWidgets(tv), 0);
        QCOMPARE(tv.cellForRowAtIndexPath(IndexPath(0, 0)), nullptr);
        // Paths outside the data give null cells, empty rects and an empty path, and scrolling to
        // or selecting them leaves nothing selected.
        QCOMPARE(tv.cellForRowAtIndexPath(IndexPath(-1, 7)), nullptr);
        QCOMPARE(tv.rectForRowAtIndexPath(IndexPath(9, 9)), QRectF());
        QCOMPARE(tv.indexPathForRowAtPoint({10, 10}), IndexPath());
        tv.scrollToRowAtIndexPath(IndexPath(5, 5), TableView::ScrollPosition::Top, false);
        tv.selectRowAtIndexPath(IndexPath(5, 5), false);
        QCOMPARE(tv.indexPathForSelectedRow(), IndexPath());
    }

    void withoutADataSourceOrACellTheTableStaysUsable()
    {
        TableView tv;
        tv.resize(320, 480);
        tv.reloadData();
        QCOMPARE(tv.numberOfSections(), 0);
        struct GivesNothing : TableViewDataSource {
            int numberOfRowsInSection(TableView *, int) override { return 3; }
            // Returns no cell at all; the view still reports three visible cells, one for each
            // row.
            TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &) override { return nullptr; }
        } source;
        tv.setDataSource(&source);
        tv.reloadData();
        QCOMPARE(tv.visibleCells().size(), 3);
        // Without an index path, an identifier with no pool gives null instead of a cell.
        QCOMPARE(tv.dequeueReusableCellWithIdentifier("never registered"), nullptr);
    }

    void scrollToRowPlacesIt_data()
    {
        QTest::addColumn<TableView::ScrollPosition>("position");
        QTest::addColumn<qreal>("offset");
        // Row 100 spans 4400 to 4444.
        QTest::newRow("top") << TableView::ScrollPosition::Top << 100 * 44.0;
        // The row's centre, 4422, is placed at the middle of the 480-high view: 4422 - 240.
        QTest::newRow("middle") << TableView::ScrollPosition::Middle << 100 * 44.0 + 22 - 240;
        // The row's bottom, 4444, meets the bottom of the view: 4444 - 480 = 3964.
        QTest::newRow("bottom") << TableView::ScrollPosition::Bottom << 101 * 44.0 - 480;
        // The row starts below the view, so None scrolls only until it is fully in view, the same
        // place as Bottom.
        QTest::newRow("none, from above") << TableView::ScrollPosition::None << 101 * 44.0 - 480;
    }
    void scrollToRowPlacesIt()
    {
        QFETCH(TableView::ScrollPosition, position);
        QFETCH(qreal, offset);
        Table table({1000});
        TableView &tv = table.view;
        tv.scrollToRowAtIndexPath(IndexPath(0, 100), position, false);
        QCOMPARE(tv.contentOffset(), QPointF(0, offset));
        QVERIFY(tv.cellForRowAtIndexPath(IndexPath(0, 100)));
    }

    void tableHeaderViewPushesRowsAndGoesBackToItsOwner()
    {
        Table table({20});
        TableView &tv = table.view;
        QWidget owner;
        auto *header = new QWidget(&owner);
        header->resize(10, 100);
        tv.setTableHeaderView(header);
        auto *footer = new QWidget;
        footer->resize(10, 60);
        tv.setTableFooterView(footer);
        tv.reloadData();
        // The header is stretched to the table's width and keeps its own height of 100.
        QCOMPARE(header->geometry(), QRect(0, 0, 320, 100));
        QCOMPARE(tv.rectForRowAtIndexPath(IndexPath(0, 0)).top(), 100.0);
        // 100 of header, 20 rows of 44, and 60 of footer make 1040 points.
        QCOMPARE(tv.contentSize().height(), 100 + 20 * 44.0 + 60);

        header->resize(320, 150); // a header that grows moves the rows
        // Resizing the header alone moves the rows and their cells, with no reload.
        QCOMPARE(tv.rectForRowAtIndexPath(IndexPath(0, 0)).top(), 150.0);
        QCOMPARE(tv.cellForRowAtIndexPath(IndexPath(0, 0))->y(), 150);
        tv.setContentOffset({0, 1e6});
        // With the header now 150, the footer starts after 150 + 880 points of header and rows.
        QCOMPARE(footer->geometry(), QRect(0, 150 + 20 * 44, 320, 60));

        // QPointer turns null once the footer is deleted, so the test can see the deletion.
        QPointer<QWidget> ownedFooter(footer);
        tv.setTableHeaderView(nullptr);
        tv.setTableFooterView(nullptr);
        QCOMPARE(header->parentWidget(), &owner); // lent, so given back
        ZOV_TRY_VERIFY(ownedFooter.isNull());        // the table's own, so deleted
        // With no header, row 0 starts at the top again.
        QCOMPARE(tv.rectForRowAtIndexPath(IndexPath(0, 0)).top(), 0.0);
    }

    // `new QWidget` as a footer only stops the lines under the last row: it adds no blank space
    // (Qt gives a widget never sized 640 x 480, which left the rows scrolled out of sight).
    void footerNeverSizedIsEmpty()
    {
        Table table({3});
        TableView &tv = table.view;
        tv.setTableFooterView(new QWidget);
        tv.reloadData();
        // 3 rows of 44 make 132 points, so the footer adds no height at all.
        QCOMPARE(tv.contentSize().height(), 3 * 44.0);
        tv.setContentOffset({0, 1e6});
        // 132 points fit in the 480-high view, so any offset clamps to 0.
        QCOMPARE(tv.contentOffset().y(), 0.0);
    }

    void deletedDataSourceIsNotCalled()
    {
        TableView tv;
        tv.resize(320, 480);
        auto *rows = new Rows;
        rows->rowsPerSection = {10};
        tv.setDataSource(rows);
        tv.setDelegate(rows);
        tv.reloadData();
        delete rows;
        // After the source is deleted, a reload finds no sections instead of calling into the
        // deleted object.
        tv.reloadData();
        tv.setContentOffset({0, 100});
        QCOMPARE(tv.numberOfSections(), 0);
        QCOMPARE(tv.visibleCells().size(), 0);
    }
};

ZOV_TEST_MAIN(TestTableView)
#include "tst_TableView.moc"
