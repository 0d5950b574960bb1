// The home's module cells: their heights and tiles at 320 and 375 points wide, what each tile
// shows, the taps that report items (and those that have none), the goods row's price text,
// and the web module that lets its own page load and hands followed links on.
#include "core/Config.h"
#include "core/NotificationNames.h"
#include "core/ZOVJsObjCModel.h"
#include "core/ZOVWebViewController.h"
#include "home/RecommendCateCell.h"
#include "home/RecommendH5Cell.h"
#include "home/RecommendHotCell.h"
#include "home/RecommendMarketCell.h"
#include "home/RecommendQualityCell.h"
#include "home/RecommendYouCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Builds count module items whose ID is the index i and whose picture is "/module/i.jpg", so every
// test can match tile i with item i by URL alone; a count of 0 gives an empty list.
QList<RecommendModuleModelPtr> items(int count)
{
    QList<RecommendModuleModelPtr> list;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<RecommendModuleModel>();
        item->setID(QString::number(i));
        item->setPic(QStringLiteral("/module/%1.jpg").arg(i));
        item->setParams_type(QStringLiteral("single"));
        list.append(item);
    }
    return list;
}

// Records each reported model in tap order, so comparing the whole list checks both that exactly
// one report came and which item it named.
struct Clicks : RecommendBaseCellDelegate {
    void clickModel(const RecommendModuleModelPtr &model) override { clicked.append(model); }
    QList<RecommendModuleModelPtr> clicked;
};

// Keeps the handed-on URL and its model in two parallel lists, so entry k of paths belongs with
// entry k of models.
struct Links : RecommendH5CellDelegate {
    void goToWebViewUrl(const QString &url, const RecommendModuleModelPtr &model) override
    {
        paths.append(url);
        models.append(model);
    }
    QStringList paths;
    QList<RecommendModuleModelPtr> models;
};

// Joins the image base URL from the environment and the path as plain strings, with no slash
// added. An expected URL matches only if the cell builds its URL the same way; with the variable
// unset the URL is the bare path.
QUrl picture(const QString &path)
{
    return QUrl(qEnvironmentVariable("ZOV_IMAGE_BASE_URL") + path);
}

// A page that tells its content height as an engine's would.
class SizedWebView : public FakeWebView
{
public:
    using FakeWebView::FakeWebView;
    // Logs every script. Only the body scrollHeight query is answered with contentHeight; any
    // other script gets a null QVariant. The callback runs before this returns, so a height report
    // happens inside the call that asked for it.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        scripts.append(script);
        if (done)
            done(script == QLatin1String("document.body.scrollHeight") ? contentHeight : QVariant());
    }
    // One value shared by every instance. A test that changes it must set it back to 420 before it
    // ends, as webModuleReportsItsHeight does, or later tests see the changed height.
    static inline QVariant contentHeight = 420;
};

// An unchecked cast of the last fake view. It is valid only when the SizedWebView factory was
// installed before the cell built its view.
SizedWebView *lastSized()
{
    return static_cast<SizedWebView *>(FakeWebView::last());
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows that Qt runs its same-named
// test with, once per row.
class TestRecommendCells : public QObject
{
    Q_OBJECT
private slots:
    // Registers QRectF with the meta-type system once, before the first test runs.
    void initTestCase()
    {
        qRegisterMetaType<QRectF>();
    }
    // Runs after every test function and after every data row. It puts back the 375 by 667 screen
    // and installs FakeWebView again, so the screen size and web-view factory set by one test do
    // not carry into the next.
    void cleanup()
    {
        Screen::setMainSize(QSize(375, 667));
        FakeWebView::install();
    }

    // Shared rows: each width-driven test below delegates to this and so runs once at 320 points
    // and once at 375.
    void widths_data()
    {
        QTest::addColumn<int>("W");
        QTest::newRow("320") << 320;
        QTest::newRow("375") << 375;
    }

    void heights_data() { widths_data(); }
    // Every height scales linearly from the 320-point design. At 375 the cate cell is 375*60/320 =
    // 70.3125. An unknown quality type such as 7 has height 0, and the you cell adds a fixed 5
    // that does not scale.
    void heights()
    {
        QFETCH(int, W);
        const qreal w = W;
        // w is a qreal, so the division keeps fractions: 70.3125 at 375, not 70.
        QCOMPARE(RecommendCateCell::cellHeight(w), w * 60 / 320);
        QCOMPARE(RecommendMarketCell::cellHeight(w), w / 2);
        QCOMPARE(RecommendQualityCell::cellHeight(0, w), w * 180 / 320);
        QCOMPARE(RecommendQualityCell::cellHeight(1, w), w * 175 / 320);
        QCOMPARE(RecommendQualityCell::cellHeight(2, w), w * 65 / 320);
        QCOMPARE(RecommendQualityCell::cellHeight(3, w), w * 175 / 320);
        QCOMPARE(RecommendQualityCell::cellHeight(7, w), 0.0);
        QCOMPARE(RecommendHotCell::cellHeight(w), w * 180 / 320);
        QCOMPARE(RecommendYouCell::cellHeight(w), w * 210 / 320 + 5);
        // Pins the design base in absolute numbers: at 320 the cate row is exactly 60 and the
        // goods row is 210 + 5 = 215.
        if (W == 320) {
            QCOMPARE(RecommendCateCell::cellHeight(w), 60.0);
            QCOMPARE(RecommendYouCell::cellHeight(w), 215.0);
        }
    }

    void cateTiles_data() { widths_data(); }
    void cateTiles()
    {
        QFETCH(int, W);
        // The cell lays itself out from the main screen size, so that size is set before the cell
        // is built.
        Screen::setMainSize(QSize(W, 568));
        RecommendCateCell cell;
        QCOMPARE(cell.selectionStyle(), TableViewCell::SelectionStyle::None);
        QCOMPARE(cell.tiles().size(), 4);
        for (int i = 0; i < 4; ++i) {
            // Frame i is a quarter of the width at x = i*W/4; at 375 tile 1 is (93.75, 0, 93.75,
            // 70.3125). Widgets hold integer rects, so the tile's geometry is compared with
            // pixelRect of that frame.
            const QRectF frame(i * W / 4.0, 0, W / 4.0, W * 60 / 320.0);
            QCOMPARE(RecommendCateCell::tileFrame(i, W), frame);
            QCOMPARE(cell.tile(i)->geometry(), pixelRect(frame));
        }
        const qreal h = W * 60 / 320.0;
        // The order matters because the whole list is compared: half-point separators at the three
        // quarter marks, then a top hairline, then a bottom one moved up 0.5 so it stays inside
        // the cell.
        QCOMPARE(cell.lines(), (QList<QRectF>{QRectF(W / 4.0, 0, 0.5, h), QRectF(W / 2.0, 0, 0.5, h),
                                              QRectF(3 * W / 4.0, 0, 0.5, h), QRectF(0, 0, W, 0.5),
                                              QRectF(0, h - 0.5, W, 0.5)}));

        // Three items fill three tiles; the fourth shows nothing. Five show only four.
        cell.setData(items(3));
        // With three items, tiles 0 to 2 show items 0 to 2; tile 3 has no URL and a null image.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cell.tile(i)->imageURL(), picture(QStringLiteral("/module/%1.jpg").arg(i)));
        QVERIFY(cell.tile(3)->imageURL().isEmpty());
        QVERIFY(cell.tile(3)->image().isNull());
        // Five items still fill only the four tiles; the fifth is dropped. Tile 3, empty before,
        // now shows item 3, so data given again refills earlier empty tiles.
        cell.setData(items(5));
        QCOMPARE(cell.tile(3)->imageURL(), picture(QStringLiteral("/module/3.jpg")));
        QCOMPARE(cell.tiles().size(), 4);
    }

    void marketTiles_data() { widths_data(); }
    void marketTiles()
    {
        QFETCH(int, W);
        Screen::setMainSize(QSize(W, 568));
        RecommendMarketCell cell;
        // Eight square tiles in two rows of four, each W/4 on a side. Tile k sits at column k%4
        // and row k/4, so tile 5 is at (side, side); at 320 the side is 80 and the two rows make
        // the cell's 160.
        QCOMPARE(cell.tiles().size(), 8);
        const qreal side = W / 4.0;
        QCOMPARE(RecommendMarketCell::tileFrame(5, W), QRectF(side, side, side, side));
        QCOMPARE(RecommendMarketCell::tileFrame(3, W), QRectF(3 * side, 0, side, side));
        for (int k = 0; k < 8; ++k)
            QCOMPARE(cell.tile(k)->geometry(), pixelRect(RecommendMarketCell::tileFrame(k, W)));
        // Only two of the eight lines are checked by value: the bottom hairline and the right
        // edge, both moved in by 0.5.
        QCOMPARE(cell.lines().size(), 8);
        QVERIFY(cell.lines().contains(QRectF(0, W / 2.0 - 0.5, W, 0.5)));
        QVERIFY(cell.lines().contains(QRectF(W - 0.5, 0, 0.5, W / 2.0)));
        // Ten items, eight tiles: tile 7 shows item 7 and items 8 and 9 are not shown.
        cell.setData(items(10));
        QCOMPARE(cell.tile(7)->imageURL(), picture(QStringLiteral("/module/7.jpg")));
    }

    // visible is how many tiles show, which is the item count capped at six tiles. sized is how
    // many shown tiles have a non-empty frame in that layout. firstPlaceholder names tile 0's
    // placeholder. "quality, seven" therefore shows 6 tiles but sizes only 5, because the quality
    // layout's sixth frame is null.
    void qualityLayouts_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("cellType");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("sized");
        QTest::addColumn<QString>("firstPlaceholder");
        for (int W : {320, 375}) {
            const QByteArray w = QByteArray::number(W);
            QTest::newRow(w + " quality, five") << W << 0 << 5 << 5 << 5 << "empty320-240";
            QTest::newRow(w + " quality, seven") << W << 0 << 7 << 6 << 5 << "empty320-240";
            QTest::newRow(w + " hot, six") << W << 1 << 6 << 6 << 6 << "empty160-175";
            QTest::newRow(w + " activity, three") << W << 2 << 3 << 3 << 2 << "empty320-130";
            QTest::newRow(w + " country, four") << W << 3 << 4 << 4 << 4 << "empty320-350";
            QTest::newRow(w + " country, none") << W << 3 << 0 << 0 << 0 << "empty320-350";
            // Type 9 has no layout: three tiles still show their items, none gets a size, and the
            // placeholder is an empty string.
            QTest::newRow(w + " unknown type") << W << 9 << 3 << 3 << 0 << "";
        }
    }
    // A tile shows only when it has an item; it has a size only when the layout has the tile.
    void qualityLayouts()
    {
        QFETCH(int, W);
        QFETCH(int, cellType);
        QFETCH(int, count);
        QFETCH(int, visible);
        QFETCH(int, sized);
        QFETCH(QString, firstPlaceholder);
        Screen::setMainSize(QSize(W, 568));
        RecommendQualityCell cell;
        // Data comes before the type, as in the reuse test, so setting the type must lay out tiles
        // for items already held.
        cell.setData(items(count));
        cell.setCellType(cellType);
        QCOMPARE(cell.frameArray(), RecommendQualityCell::frames(cellType, W));
        QCOMPARE(cell.emptyImages().size(), 6);
        QCOMPARE(cell.emptyImages().first(), firstPlaceholder);
        int shown = 0, withSize = 0;
        for (int i = 0; i < 6; ++i) {
            ImageView *tile = cell.tile(i);
            // Whether a tile shows depends only on the item count, not on the layout; a tile with
            // an item but a null frame shows with an empty geometry.
            QCOMPARE(tile->isVisibleTo(&cell), i < count);
            if (!tile->isVisibleTo(&cell))
                continue;
            ++shown;
            QCOMPARE(tile->geometry(), pixelRect(cell.frameArray().at(i)));
            // Counts the shown tiles whose integer geometry is not empty.
            withSize += tile->geometry().isEmpty() ? 0 : 1;
            QCOMPARE(tile->imageURL(), picture(QStringLiteral("/module/%1.jpg").arg(i)));
        }
        QCOMPARE(shown, visible);
        QCOMPARE(withSize, sized);
        // Borders for the bordered layouts only.
        QCOMPARE(cell.outlines().size(), cellType == 2 ? 0 : sized);
    }

    void qualityFrames_data() { widths_data(); }
    void qualityFrames()
    {
        QFETCH(int, W);
        // H is half of the hot cell's 175/320 height, so 87.5 at 320. Inner frames start 0.5 early
        // and grow 0.5 wider, so neighbouring borders overlap into one hairline; at 320 frame 2 is
        // (159.5, 0, 160.5, 87.5).
        const qreal w = W, H = w * 87.5 / 320;
        const QList<QRectF> hot = RecommendQualityCell::frames(1, w);
        QCOMPARE(hot.at(2), QRectF(w / 2 - 0.5, 0, w / 2 + 0.5, H));
        // The bottom-right quarter tile: at 320 it is (239.5, 87, 80.5, 88), reaching the cell's
        // 175-point bottom.
        QCOMPARE(hot.at(5), QRectF(3 * w / 4 - 0.5, H - 0.5, w / 4 + 0.5, H + 0.5));
        const QList<QRectF> quality = RecommendQualityCell::frames(0, w);
        // Quality tile 3 at 320 is (0, 119.5, 160, 60.5): it starts half a point above the 120
        // line so it shares the border of the tile above.
        QCOMPARE(quality.at(3), QRectF(0, w * 120 / 320 - 0.5, w / 2, w * 60 / 320 + 0.5));
        // The quality layout has only five frames; the sixth is null. This is why "quality, seven"
        // sizes just five tiles.
        QVERIFY(quality.at(5).isNull());
        const QList<QRectF> country = RecommendQualityCell::frames(3, w);
        QCOMPARE(country.at(0), QRectF(0, 0, w / 2, w * 175 / 320));
        // The country layout has four tiles, so its fifth placeholder name is empty.
        QCOMPARE(RecommendQualityCell::placeholders(3).at(4), QString());
    }

    // A reused cell given another layout replaces every frame before it is drawn again.
    void qualityTypeChangeOnReuse()
    {
        // Starts as a six-tile hot layout with every tile showing, then is reused for a two-item
        // activity layout.
        Screen::setMainSize(QSize(320, 568));
        RecommendQualityCell cell;
        cell.setData(items(6));
        cell.setCellType(1);
        QVERIFY(cell.tile(5)->isVisibleTo(&cell));
        cell.setData(items(2));
        cell.setCellType(2);
        QCOMPARE(cell.frameArray(), RecommendQualityCell::frames(2, 320));
        QCOMPARE(cell.emptyImages(), RecommendQualityCell::placeholders(2));
        // Activity tile 1 at 320 is the right half of a 65-point row: 320*65/320 = 65 tall. It has
        // no border overlap, unlike the hot frames.
        QCOMPARE(cell.tile(1)->geometry(), QRect(160, 0, 160, 65));
        // Tiles past the new item count are hidden, including tile 5, which showed before the
        // reuse.
        QVERIFY(!cell.tile(2)->isVisibleTo(&cell));
        QVERIFY(!cell.tile(5)->isVisibleTo(&cell));
        QVERIFY(cell.outlines().isEmpty());
    }

    // reported holds the index of the item a tap must report, or -1 when the tapped tile has no
    // item and nothing may be reported.
    void tilesReportTheirItem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("reported"); // -1: none
        QTest::newRow("cate first") << "cate" << 4 << 0 << 0;
        QTest::newRow("cate last") << "cate" << 4 << 3 << 3;
        QTest::newRow("cate past the items") << "cate" << 2 << 3 << -1;
        QTest::newRow("market sixth") << "market" << 8 << 5 << 5;
        QTest::newRow("market past the items") << "market" << 3 << 7 << -1;
        QTest::newRow("quality fifth") << "quality" << 5 << 4 << 4;
    }
    void tilesReportTheirItem()
    {
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(int, tile);
        QFETCH(int, reported);
        Screen::setMainSize(QSize(375, 667));
        // Held as a RecommendBaseCell, so one body can drive the three cell kinds through the
        // shared setDelegate, setData and tile calls.
        std::unique_ptr<RecommendBaseCell> cell;
        if (kind == QLatin1String("cate"))
            cell = std::make_unique<RecommendCateCell>();
        else if (kind == QLatin1String("market"))
            cell = std::make_unique<RecommendMarketCell>();
        else
            cell = std::make_unique<RecommendQualityCell>();
        Clicks clicks;
        const QList<RecommendModuleModelPtr> list = items(count);
        cell->setDelegate(&clicks);
        cell->setData(list);
        // Gives the cell a real size and shows it, so the tile has on-screen geometry and the
        // click at (5, 5) lands inside it.
        cell->resize(375, 200);
        cell->show();
        ImageView *view = cell->tile(tile);
        view->show(); // a hidden tile takes no tap at all: the cell must still ignore it
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
        if (reported < 0)
            QVERIFY(clicks.clicked.isEmpty());
        else
            QCOMPARE(clicks.clicked, QList<RecommendModuleModelPtr>{list.at(reported)});
    }

    // With no delegate, a tap on a filled tile must pass without a crash; the test holds as long
    // as the click returns and the delegate is still null.
    void tapWithoutDelegateDoesNothing()
    {
        RecommendCateCell cell;
        cell.setData(items(4));
        cell.show();
        QTest::mouseClick(cell.tile(0), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!cell.delegate());
    }

    void brandRow_data() { widths_data(); }
    void brandRow()
    {
        QFETCH(int, W);
        Screen::setMainSize(QSize(W, 568));
        // At 320 the brand picture is 320 by 175, leaving 5 of the 180-point cell below it. The
        // only outline is the picture's own frame.
        RecommendHotCell cell;
        QCOMPARE(cell.imageView()->geometry(), pixelRect(QRectF(0, 0, W, W * 175 / 320.0)));
        QCOMPARE(cell.outlines(), QList<QRectF>{RecommendHotCell::pictureFrame(W)});
        auto brand = std::make_shared<BandRedModel>();
        brand->setPic(QStringLiteral("/brand/70.jpg"));
        cell.setModel(brand);
        QCOMPARE(cell.imageView()->imageURL(), picture(QStringLiteral("/brand/70.jpg")));
        // The same brand again is not drawn again.
        cell.imageView()->setImage(QImage());
        cell.setModel(brand);
        QVERIFY(cell.imageView()->imageURL().isEmpty());
        // A copy holds the same picture but is a different object, and it is drawn again. The skip
        // therefore compares the model object, not its content.
        auto other = std::make_shared<BandRedModel>(*brand);
        cell.setModel(other);
        QCOMPARE(cell.imageView()->imageURL(), picture(QStringLiteral("/brand/70.jpg")));
    }

    void goodsRow_data() { widths_data(); }
    void goodsRow()
    {
        QFETCH(int, W);
        Screen::setMainSize(QSize(W, 568));
        RecommendYouCell cell;
        const qreal w = W;
        // The goods row at 320: picture 155 tall, name row 25 from y 155, price row 20 from y 180,
        // a 40-wide flag 10 in from the right edge, and a hairline at 210 inside the 215-point
        // cell.
        QCOMPARE(cell.imageView()->geometry(), pixelRect(QRectF(0, 0, w, w * 155 / 320)));
        QCOMPARE(cell.nameLabel()->geometry(), pixelRect(QRectF(10, w * 155 / 320, w - 20, w * 25 / 320)));
        QCOMPARE(cell.priceLabel()->geometry(), pixelRect(QRectF(10, w * 180 / 320, 200, w * 20 / 320)));
        QCOMPARE(cell.countryImageView()->geometry(), pixelRect(QRectF(w - 50, w * 180 / 320, 40, w * 20 / 320)));
        QCOMPARE(cell.lines(), QList<QRectF>{QRectF(0, w * 210 / 320, w, 0.5)});
        // The name font scales too: 12 pixels at 320 and qRound(14.0625) = 14 at 375.
        QCOMPARE(cell.nameLabel()->font().pixelSize(), qRound(w * 12 / 320));

        auto goods = std::make_shared<NewGoodsDetailModel>();
        goods->setPic(QStringLiteral("/goods/1.jpg"));
        // A pushpic of "(null)" counts as no push picture, so the main pic is shown. A real
        // pushpic, set on the copy below, takes its place.
        goods->setPushpic(QStringLiteral("(null)"));
        goods->setName(QStringLiteral("<b>婴儿润肤乳</b>"));
        goods->setPlacepic(QStringLiteral("/flag/au.png"));
        cell.setModel(goods);
        QCOMPARE(cell.imageView()->imageURL(), picture(QStringLiteral("/goods/1.jpg")));
        QCOMPARE(cell.nameLabel()->text(), QStringLiteral("<b>婴儿润肤乳</b>"));
        // The name is plain text, so its markup shows as written and is not rendered.
        QCOMPARE(cell.nameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(cell.countryImageView()->imageURL(), picture(QStringLiteral("/flag/au.png")));

        auto wide = std::make_shared<NewGoodsDetailModel>(*goods);
        wide->setPushpic(QStringLiteral("/push/1.jpg"));
        cell.setModel(wide);
        QCOMPARE(cell.imageView()->imageURL(), picture(QStringLiteral("/push/1.jpg")));
    }

    void priceText_data()
    {
        // Each row is a goods item written with single quotes for TestSupport::json, next to the
        // plain text its price must read as.
        QTest::addColumn<QString>("goods"); // the goods item as the server sends it
        QTest::addColumn<QString>("plain");
        // Amounts get two decimals, followed by two blanks. The market price follows only when
        // isdiscount is exactly 1; a flag of 0 or 2 leaves the two blanks and nothing after them.
        QTest::newRow("discounted") << "{'price':'59','marketprice':'99','isdiscount':1}" << "￥59.00  ￥99.00";
        QTest::newRow("not discounted") << "{'price':'59','marketprice':'99','isdiscount':0}" << "￥59.00  ";
        QTest::newRow("discount flag 2") << "{'price':'59','marketprice':'99','isdiscount':2}" << "￥59.00  ";
        QTest::newRow("exact cents") << "{'price':12.35}" << "￥12.35  ";
        // Thousands commas are dropped: '1,299.00' reads as 1299.00.
        QTest::newRow("grouped in thousands")
            << "{'price':'1,299.00','marketprice':'1,599','isdiscount':1}" << "￥1299.00  ￥1599.00";
        // An amount that did not come reads 0.00; one that cannot be read "--": never blank, and
        // never a smaller price than the one sent.
        QTest::newRow("no amounts") << "{'isdiscount':1}" << "￥0.00  ￥0.00";
        QTest::newRow("null amounts") << "{'price':null,'marketprice':null,'isdiscount':1}" << "￥0.00  ￥0.00";
        // An unreadable price shows "--" with no yuan sign, so that part has one run instead of
        // two.
        QTest::newRow("price unreadable") << "{'price':'59.9元','marketprice':'99','isdiscount':1}" << "--  ￥99.00";
        QTest::newRow("price an object") << "{'price':{'v':1}}" << "--  ";
        QTest::newRow("market price unreadable") << "{'price':'59','marketprice':'-99','isdiscount':1}" << "￥59.00  --";
    }
    // The yuan sign small, the price large, two blanks, then the market price struck through.
    void priceText()
    {
        QFETCH(QString, goods);
        QFETCH(QString, plain);
        const auto model = NewGoodsDetailModel::fromJson(TestSupport::json(goods).toObject());
        QTextDocument document;
        document.setHtml(RecommendYouCell::priceText(*model));
        // The two blanks can come back as non-breaking spaces, which HTML keeps instead of
        // collapsing; they are turned into plain spaces before the text is compared.
        QCOMPARE(document.toPlainText().replace(QChar::Nbsp, QLatin1Char(' ')), plain);

        QList<std::tuple<QString, int, bool, QColor>> runs;
        // Walks the fragments of the first block. Each fragment is a stretch of text with one
        // format, so it stands for one styled run.
        for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            runs.append({it.fragment().text(), format.font().pixelSize(), format.fontStrikeOut(),
                         format.foreground().color()});
        }
        const bool sign = plain.startsWith(QStringLiteral("￥"));
        // Taken from the parsed model, not the text: only a flag of exactly 1 adds a market run.
        const bool marketPart = model->isdiscount() == 1;
        // Run count: "discounted" gives sign, price and market = 3; "price unreadable" gives "--"
        // and market = 2; "price an object" gives 1.
        QCOMPARE(runs.size(), (sign ? 2 : 1) + (marketPart ? 1 : 0));
        if (sign) {
            QCOMPARE(std::get<0>(runs.at(0)), QStringLiteral("￥"));
            QCOMPARE(std::get<1>(runs.at(0)), 12);
            QCOMPARE(std::get<3>(runs.at(0)), QColor(255, 51, 102));
        }
        const auto &price = runs.at(sign ? 1 : 0);
        // The price run is always 18 pixels in the same red as the sign and is never struck out;
        // the market run is 12 pixels, grey and struck out.
        QCOMPARE(std::get<1>(price), 18);
        QCOMPARE(std::get<3>(price), QColor(255, 51, 102));
        QVERIFY(!std::get<2>(price));
        if (marketPart) {
            QCOMPARE(std::get<1>(runs.last()), 12);
            QVERIFY(std::get<2>(runs.last()));
            QCOMPARE(std::get<3>(runs.last()), QColor(89, 89, 89));
        }
    }

    // The module's own page loads, with the token encoded; a link followed in it is handed on
    // with its path and query and does not move the page; without a delegate it does nothing.
    void webModuleLoadsOnceAndHandsLinksOn()
    {
        // The factory makes every web view a SizedWebView, so lastSized can cast the view the cell
        // builds in its constructor.
        WebView::setFactory([](QWidget *parent) -> WebView * { return new SizedWebView(parent); });
        // A token holding & and = shows that the token is encoded as one query value: it decodes
        // back whole instead of splitting into other items.
        Config::currentConfig().setToken(QStringLiteral("a&b=c"));
        Screen::setMainSize(QSize(320, 568));
        RecommendH5Cell cell;
        SizedWebView *web = lastSized();
        QVERIFY(web);
        // Before any content height is known, the view is the full width and 100 points tall.
        QCOMPARE(web->geometry(), QRect(0, 0, 320, 100));
        QVERIFY(web->bridge);
        QVERIFY(web->allowed);

        Links links;
        cell.setH5Delegate(&links);
        auto item = std::make_shared<RecommendModuleModel>();
        item->setPic(QStringLiteral("/h5/module?id=3"));
        cell.setData({item});
        const QUrl base(qEnvironmentVariable("ZOV_MOBILE_WEB_BASE_URL"));
        // One setData gives exactly one load of the module page on the mobile web host, with the
        // item's path and query plus token and source.
        QCOMPARE(web->loads.size(), 1);
        const QUrl page = web->loads.first();
        QCOMPARE(page.host(), base.host());
        QCOMPARE(page.path(), QStringLiteral("/h5/module"));
        QCOMPARE(QUrlQuery(page).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), QStringLiteral("a&b=c"));
        QCOMPARE(QUrlQuery(page).queryItemValue(QStringLiteral("id")), QStringLiteral("3"));
        QCOMPARE(QUrlQuery(page).queryItemValue(QStringLiteral("source")), QStringLiteral("iosapp"));
        QVERIFY(!cell.isLoad());
        // The page's server may redirect its own load.
        QVERIFY(web->navigate(base.resolved(QUrl(QStringLiteral("/h5/module2"))), WebView::Navigation::Redirect));

        // The followed link carries token and source; these are stripped when it is handed on,
        // while the rest of its query is kept.
        const QUrl link = base.resolved(QUrl(QStringLiteral("/goods/list?ids=1,2&token=x&source=iosapp")));
        // navigate returns false, so the page stays put while the path and the item go to the
        // delegate.
        QVERIFY(!web->navigate(link, WebView::Navigation::LinkClicked));
        QCOMPARE(links.paths, QStringList{QStringLiteral("/goods/list?ids=1,2")});
        QCOMPARE(links.models, QList<RecommendModuleModelPtr>{item});
        // A script's navigation, a link off the site: the page stays, nothing is pushed.
        QVERIFY(!web->navigate(base.resolved(QUrl(QStringLiteral("/elsewhere"))), WebView::Navigation::Other));
        QVERIFY(!web->navigate(QUrl(QStringLiteral("http://other.example/x")), WebView::Navigation::LinkClicked));
        QCOMPARE(links.paths.size(), 1);
        // A load that is not the module's own does not happen.
        web->load(link);
        QCOMPARE(web->loads.size(), 1);

        // With the delegate cleared, a followed link is still refused and reported to nobody.
        cell.setH5Delegate(nullptr);
        QVERIFY(!web->navigate(link, WebView::Navigation::LinkClicked));
        QCOMPARE(links.paths.size(), 1);

        // After a pull-to-refresh the page loads again, and again exactly once.
        cell.setData({item});
        // Giving the data again, as a refresh does, loads the page a second time; loading that
        // page directly afterwards adds no third load.
        QCOMPARE(web->loads.size(), 2);
        web->load(page);
        QCOMPARE(web->loads.size(), 2);
        // The token is global config, so it is cleared here for the tests that follow.
        Config::currentConfig().setToken(QString());
    }

    // Numbers and numeric text are reported; 1e9 is capped at maximumHeight. A null answer,
    // non-numeric text or a negative number gives no report.
    void webModuleReportsItsHeight_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<qreal>("height");
        QTest::newRow("number") << QVariant(420) << true << qreal(420);
        QTest::newRow("fraction") << QVariant(420.5) << true << qreal(420.5);
        QTest::newRow("text") << QVariant(QStringLiteral("380")) << true << qreal(380);
        QTest::newRow("huge") << QVariant(1e9) << true << RecommendH5Cell::maximumHeight;
        QTest::newRow("nothing") << QVariant() << false << qreal(0);
        QTest::newRow("word") << QVariant(QStringLiteral("tall")) << false << qreal(0);
        QTest::newRow("negative") << QVariant(-5) << false << qreal(0);
    }
    void webModuleReportsItsHeight()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, reported);
        QFETCH(qreal, height);
        WebView::setFactory([](QWidget *parent) -> WebView * { return new SizedWebView(parent); });
        // Set before the cell and its view exist; it is put back to 420 at the end.
        SizedWebView::contentHeight = answer;
        RecommendH5Cell cell;
        QList<qreal> heights;
        cell.setBlock([&heights](qreal h) { heights.append(h); });
        cell.setData(items(1));
        // A failed load says nothing.
        lastSized()->finish(QString(), false);
        QVERIFY(heights.isEmpty());
        lastSized()->finish(QString(), true);
        QCOMPARE(heights.size(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(heights.first(), height);
            // The widget takes the height rounded up: 420.5 gives 421.
            QCOMPARE(lastSized()->height(), int(std::ceil(height)));
            // Every finished load reports again.
            lastSized()->finish(QString(), true);
            QCOMPARE(heights.size(), 2);
        }
        SizedWebView::contentHeight = 420;
    }

    void webModuleRefusesAddressesOffTheSite_data()
    {
        QTest::addColumn<QString>("path");
        // Each path would leave the configured site: a protocol-relative host, a full address, a
        // path with no leading slash, and a backslash after the slash.
        QTest::newRow("other host") << "//evil.example/x";
        QTest::newRow("full address") << "http://evil.example/x";
        QTest::newRow("no slash") << "h5/module";
        QTest::newRow("backslash") << "/\\evil.example";
    }
    void webModuleRefusesAddressesOffTheSite()
    {
        QFETCH(QString, path);
        RecommendH5Cell cell;
        auto item = std::make_shared<RecommendModuleModel>();
        item->setPic(path);
        // The cell must log this warning; if it does not, QTest fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("web module: .* nothing is loaded")));
        cell.setData({item});
        QVERIFY(FakeWebView::last()->loads.isEmpty());
        QVERIFY(!cell.isLoad());
        // An empty item list loads nothing either.
        cell.setData({});
        QVERIFY(FakeWebView::last()->loads.isEmpty());
    }

    // A link followed on a site that lives in a folder of its host is handed on relative to the
    // site, so opening that path again lands on the page the link named, not one folder deeper.
    void linkPathIsRelativeToTheSite_data()
    {
        // site becomes the mobile web base URL, link is the path followed on the host, path is
        // what linkPath must hand on, and reopensTheLink says whether pageAddress of that path
        // must come back to the followed path.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("reopensTheLink");
        QTest::newRow("site at the root") << "http://127.0.0.1:9" << "/m/act/618?x=1" << "/m/act/618?x=1" << true;
        // With the site in folder /m, /m/act/618 is handed on as /act/618; opening that again
        // under the site gives /m/act/618.
        QTest::newRow("site in a folder") << "http://127.0.0.1:9/m" << "/m/act/618?x=1" << "/act/618?x=1" << true;
        QTest::newRow("folder with a slash") << "http://127.0.0.1:9/m/" << "/m/act/618" << "/act/618" << true;
        // The folder itself becomes "/". It reopens the site root, whose path is not compared;
        // only that an address comes back is checked.
        QTest::newRow("the folder itself") << "http://127.0.0.1:9/m" << "/m" << "/" << false;
        // /mall only begins with the same letters as /m and is not inside the folder, so it is
        // handed on whole; its reopened path is not compared.
        QTest::newRow("a name that starts alike") << "http://127.0.0.1:9/m" << "/mall/x" << "/mall/x" << false;
    }
    void linkPathIsRelativeToTheSite()
    {
        QFETCH(QString, site);
        QFETCH(QString, link);
        QFETCH(QString, path);
        QFETCH(bool, reopensTheLink);
        // The variable is restored before any QCOMPARE, since a failing compare returns at once
        // and would leave the changed base URL for later tests.
        const QByteArray before = qgetenv("ZOV_MOBILE_WEB_BASE_URL");
        qputenv("ZOV_MOBILE_WEB_BASE_URL", site.toUtf8());
        // The link on the site's host gets token and source added, which linkPath must strip from
        // what it hands on.
        QUrl followed(QStringLiteral("http://127.0.0.1:9") + link);
        QUrlQuery query(followed);
        query.addQueryItem(QStringLiteral("token"), QStringLiteral("t"));
        query.addQueryItem(QStringLiteral("source"), QStringLiteral("iosapp"));
        followed.setQuery(query);
        const QString got = RecommendH5Cell::linkPath(followed);
        const std::optional<QUrl> reopened = ZOVWebViewController::pageAddress(got, QString());
        qputenv("ZOV_MOBILE_WEB_BASE_URL", before);
        QCOMPARE(got, path);
        QVERIFY(reopened);
        if (reopensTheLink)
            QCOMPARE(reopened->path(), followed.path());
    }

    // Signing in or out loads the page again, so it never keeps the token of before; the same
    // notification after a member-centre refresh with the token unchanged loads nothing.
    void webModuleFollowsTheSession()
    {
        // The cell exists before the token is set; its one load carries "old".
        RecommendH5Cell cell;
        Config::currentConfig().setToken(QStringLiteral("old"));
        cell.setData(items(1));
        QCOMPARE(FakeWebView::last()->loads.size(), 1);
        // Three notifications with the token unchanged load nothing more.
        for (int visit = 0; visit < 3; ++visit)
            NotificationCenter::defaultCenter().postNotificationName(QLatin1String(NotificationName::RefreshMyViewControlHead));
        QCOMPARE(FakeWebView::last()->loads.size(), 1);
        Config::currentConfig().setToken(QString());
        // Once the token has changed, the same notification loads again, and the new load carries
        // the empty token.
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(NotificationName::RefreshMyViewControlHead));
        QCOMPARE(FakeWebView::last()->loads.size(), 2);
        QCOMPARE(QUrlQuery(FakeWebView::last()->loads.last()).queryItemValue(QStringLiteral("token")), QString());
    }
};

// Gives the program its entry point for this test class; the moc include after it supplies the
// Q_OBJECT code for a class defined in this .cpp.
ZOV_TEST_MAIN(TestRecommendCells)
#include "tst_RecommendCells.moc"
