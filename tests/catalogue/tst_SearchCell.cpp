/*
 * Checks SearchCell, the grid tile for one goods item, against a local fake server that serves its
 * pictures. setModel fills the tile from a NewGoodsDetailModel built from JSON, and the tests read
 * the result back through the tile's accessors. They cover which marks show, how amounts are read
 * and rounded, how the unit-price badge splits into styled runs, where each subview sits for a
 * given width, and that a reused tile keeps no old state. The image base address is exported
 * before any tile loads a picture. cleanup puts back the default screen size and forgets recorded
 * requests, so one case never sees another's.
 */
#include "support/TestMain.h"

#include "catalogue/SearchCell.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/LoopbackImageServer.h"
#include "support/FakeShopServer.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>

namespace {
// JSON written with single quotes, for readable tables.
QJsonObject item(const char *text)
{
    // Single quotes are turned into double quotes so table rows need no escaping. As a result, a
    // row can never hold a literal single quote.
    QByteArray body(text);
    body.replace('\'', '"');
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // qFatal stops the run on a malformed row instead of quietly testing an empty object.
    if (!document.isObject())
        qFatal("bad JSON in the test: %s", text);
    return document.object();
}

NewGoodsDetailModelPtr model(const char *text)
{
    return NewGoodsDetailModel::fromJson(item(text));
}

bool shown(const QWidget *widget)
{
    // isHidden reports the widget's own flag, so marks can be checked on a tile that was never
    // shown on screen, where isVisible would be false for every widget.
    return !widget->isHidden();
}

QString yuan(const char *amount)
{
    // U+FFE5 is the full-width yuan sign that prefixes every price on the tile.
    return QStringLiteral("\uFFE5") + QLatin1String(amount);
}

// The runs of a rich-text label: their text and pixel size.
QList<QPair<QString, int>> runs(const QLabel *label)
{
    // The label's HTML is parsed back and walked fragment by fragment. Each fragment is a stretch
    // with one character format, so each differently styled piece gives one entry.
    QTextDocument document;
    document.setHtml(label->text());
    QList<QPair<QString, int>> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            result.append({it.fragment().text(), it.fragment().charFormat().font().pixelSize()});
    return result;
}
} // namespace

class TestSearchCell : public QObject
{
    Q_OBJECT
private:
    // A single server serves the whole class: it is started once in initTestCase and its request
    // log is cleared after each test.
    FakeShopServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The base address is set before any tile exists; the picture tests expect the thumbnail
        // requests to reach this server.
        qputenv("ZOV_IMAGE_BASE_URL", m_server.baseUrl().toString().toUtf8());
    }

    void cleanup()
    {
        // layout() changes the main screen size, so it is put back to 375x667, the width later
        // geometry checks rely on.
        Screen::setMainSize(QSize(375, 667));
        m_server.clearRequests();
    }

    void filling_data()
    {
        QTest::addColumn<QJsonObject>("goods");
        QTest::addColumn<QString>("price");       // empty: the price line is hidden
        QTest::addColumn<bool>("discountBadge");
        QTest::addColumn<QString>("marketPrice"); // empty: hidden
        QTest::addColumn<QString>("unitPrice");   // empty: the unit-price badge is hidden
        QTest::addColumn<bool>("soldOut");

        // The price is shown with one decimal place. The struck-through market price appears only
        // when the item is discounted and has one.
        QTest::newRow("discount with market price")
            << item("{'isdiscount':1,'price':'128','marketprice':'199','stocknum':5}") << yuan("128.0") << true
            << yuan("199.0") << "" << false;
        // isdiscount, price and marketprice are read the same whether they come as strings or as
        // JSON numbers.
        QTest::newRow("discount as text, prices as numbers")
            << item("{'isdiscount':'1','price':128,'marketprice':199,'stocknum':5}") << yuan("128.0") << true
            << yuan("199.0") << "" << false;
        QTest::newRow("discount without market price")
            << item("{'isdiscount':1,'price':'128','marketprice':null,'stocknum':5}") << yuan("128.0") << true << ""
            << "" << false;
        QTest::newRow("no discount") << item("{'isdiscount':0,'price':'128','marketprice':'199','stocknum':5}")
                                     << yuan("128.0") << false << "" << "" << false;
        QTest::newRow("discount missing") << item("{'price':'128','marketprice':'199','stocknum':5}")
                                          << yuan("128.0") << false << "" << "" << false;
        // Only isdiscount equal to 1 shows the badge, so 2 counts as no discount.
        QTest::newRow("discount 2") << item("{'isdiscount':2,'price':'128','marketprice':'199','stocknum':5}")
                                    << yuan("128.0") << false << "" << "" << false;
        // Rounding is half up to one decimal: 12.35 becomes 12.4 even as a JSON double, whose
        // binary value lies just below 12.35, and 99.95 carries over to 100.0.
        QTest::newRow("half up") << item("{'price':'12.35','stocknum':5}") << yuan("12.4") << false << "" << ""
                                 << false;
        QTest::newRow("half up as a JSON number") << item("{'price':12.35,'stocknum':5}") << yuan("12.4") << false
                                                  << "" << "" << false;
        QTest::newRow("half up into the next yuan") << item("{'price':'99.95','stocknum':5}") << yuan("100.0")
                                                    << false << "" << "" << false;
        QTest::newRow("one decimal") << item("{'price':'19.9','stocknum':5}") << yuan("19.9") << false << "" << ""
                                     << false;
        QTest::newRow("market price half up")
            << item("{'isdiscount':1,'price':'9.9','marketprice':'19.95','stocknum':5}") << yuan("9.9") << true
            << yuan("20.0") << "" << false;
        QTest::newRow("price missing") << item("{'stocknum':5}") << "" << false << "" << "" << false;
        QTest::newRow("price not a number") << item("{'price':'call us','stocknum':5}") << "" << false << "" << ""
                                            << false;
        // Commas grouping thousands are accepted: 1,299.00 gives 1299.0, and premoney 1,099 gives
        // the badge text of the yuan sign, 1099 and 起.
        QTest::newRow("prices grouped in thousands")
            << item("{'isdiscount':1,'price':'1,299.00','marketprice':'1,599','premoney':'1,099','skunum':2,"
                    "'stocknum':5}")
            << yuan("1299.0") << true << yuan("1599.0") << QStringLiteral("\uFFE51099起") << false;
        // What cannot be read as written is shown as no price, never as a smaller one.
        QTest::newRow("amounts not as the rule writes them")
            << item("{'isdiscount':1,'price':'1,29.00','marketprice':'59.9元','premoney':'-5','skunum':2,"
                    "'stocknum':5}")
            << "" << true << "" << "" << false;
        // Exponent forms, a huge double and a boolean are refused as amounts. The discount badge
        // still shows because isdiscount itself is valid.
        QTest::newRow("amounts as exponents and flags")
            << item("{'isdiscount':1,'price':1e308,'marketprice':true,'premoney':'1e2','skunum':2,'stocknum':5}")
            << "" << true << "" << "" << false;
        // The unit-price badge needs more than one variant and a readable premoney, so skunum 1
        // hides it. Its amount is cut to whole yuan: 39.9 shows 39 and 120.5 shows 120.
        QTest::newRow("one variant") << item("{'price':'50','skunum':1,'premoney':39.9,'stocknum':5}")
                                     << yuan("50.0") << false << "" << "" << false;
        QTest::newRow("three variants") << item("{'price':'50','skunum':3,'premoney':39.9,'stocknum':5}")
                                        << yuan("50.0") << false << "" << QStringLiteral("\uFFE539起") << false;
        QTest::newRow("two variants as text") << item("{'price':'50','skunum':'2','premoney':'120.5','stocknum':5}")
                                              << yuan("50.0") << false << "" << QStringLiteral("\uFFE5120起")
                                              << false;
        QTest::newRow("variants without unit price")
            << item("{'price':'50','skunum':3,'premoney':null,'stocknum':5}") << yuan("50.0") << false << "" << ""
            << false;
        // The sold-out mark shows whenever stock is not a positive number: 0, missing, null or
        // negative. The string '5' counts as in stock.
        QTest::newRow("stock 0") << item("{'price':'50','stocknum':0}") << yuan("50.0") << false << "" << "" << true;
        QTest::newRow("stock missing") << item("{'price':'50'}") << yuan("50.0") << false << "" << "" << true;
        QTest::newRow("stock null") << item("{'price':'50','stocknum':null}") << yuan("50.0") << false << "" << ""
                                    << true;
        QTest::newRow("stock negative") << item("{'price':'50','stocknum':-2}") << yuan("50.0") << false << "" << ""
                                        << true;
        QTest::newRow("stock as text") << item("{'price':'50','stocknum':'5'}") << yuan("50.0") << false << "" << ""
                                       << false;
        // The marks are set independently, so a sold-out item still shows its rounded price, the
        // discount badge, the market price and the unit price.
        QTest::newRow("everything at once")
            << item("{'isdiscount':1,'price':'99.95','marketprice':'128','skunum':4,'premoney':'88','stocknum':0}")
            << yuan("100.0") << true << yuan("128.0") << QStringLiteral("\uFFE588起") << true;
    }

    void filling()
    {
        QFETCH(QJsonObject, goods);
        QFETCH(QString, price);
        QFETCH(bool, discountBadge);
        QFETCH(QString, marketPrice);
        QFETCH(QString, unitPrice);
        QFETCH(bool, soldOut);

        SearchCell cell;
        cell.setModel(NewGoodsDetailModel::fromJson(goods));

        // An unreadable or missing price hides the label rather than showing it empty.
        QCOMPARE(shown(cell.priceLabel()), !price.isEmpty());
        if (!price.isEmpty())
            QCOMPARE(cell.priceLabel()->text(), price);
        QCOMPARE(shown(cell.discountImageView()), discountBadge);
        QCOMPARE(shown(cell.priceLabel2()), !marketPrice.isEmpty());
        if (!marketPrice.isEmpty()) {
            QCOMPARE(cell.priceLabel2()->text(), marketPrice);
            // The market price is drawn struck through at 12 px in grey 89,89,89.
            QVERIFY(cell.priceLabel2()->font().strikeOut());
            QCOMPARE(cell.priceLabel2()->font().pixelSize(), 12);
            QCOMPARE(cell.priceLabel2()->palette().color(QPalette::WindowText), QColor(89, 89, 89));
        }
        QCOMPARE(shown(cell.singletonView()), !unitPrice.isEmpty());
        // The badge text is compared even when the badge is hidden, and it is then empty.
        QCOMPARE(cell.singletonPriceText(), unitPrice);
        QCOMPARE(shown(cell.soldout()), soldOut);
    }

    // "￥", the whole-yuan amount and "起" as three runs in white, the amount larger.
    void unitPriceRuns()
    {
        SearchCell cell;
        // The item has no price, so the badge is built from skunum and premoney alone.
        cell.setModel(model("{'skunum':3,'premoney':39.9,'stocknum':5}"));
        const auto parts = runs(cell.singletonPriceLabel());
        QCOMPARE(parts.size(), 3);
        // The yuan sign and 起 are 9 px and the amount is 14 px, each in its own run.
        QCOMPARE(parts[0], qMakePair(QStringLiteral("\uFFE5"), 9));
        QCOMPARE(parts[1], qMakePair(QStringLiteral("39"), 14));
        QCOMPARE(parts[2], qMakePair(QStringLiteral("起"), 9));
        QTextDocument document;
        document.setHtml(cell.singletonPriceLabel()->text());
        // Only the first run's colour is read; the label's HTML puts white on it.
        QCOMPARE(document.begin().begin().fragment().charFormat().foreground().color(), QColor(Qt::white));

        // A long amount shrinks the runs rather than being cut off.
        cell.setModel(model("{'skunum':3,'premoney':1234567,'stocknum':5}"));
        QCOMPARE(cell.singletonPriceText(), QStringLiteral("\uFFE51234567起"));
        const auto longParts = runs(cell.singletonPriceLabel());
        QCOMPARE(longParts.size(), 3);
        // A seven-digit amount makes the label shrink its runs, with the amount below 14 px and
        // the sign no larger than the amount.
        QVERIFY(longParts[1].second < 14);
        QVERIFY(longParts[0].second <= longParts[1].second);
    }

    void priceLook()
    {
        SearchCell cell;
        cell.setModel(model("{'price':'128','stocknum':5}"));
        // The price line is 17 px in 255,51,102 and never wraps.
        QCOMPARE(cell.priceLabel()->palette().color(QPalette::WindowText), QColor(255, 51, 102));
        QCOMPARE(cell.priceLabel()->font().pixelSize(), 17);
        QVERIFY(!cell.priceLabel()->wordWrap());
        // A price too long for the line shrinks to fit it.
        cell.setModel(model("{'price':'123456789.5','stocknum':5}"));
        QCOMPARE(cell.priceLabel()->text(), yuan("123456789.5"));
        QVERIFY(cell.priceLabel()->font().pixelSize() < 17);
        // A long price shrinks its font until the text's horizontal advance fits within the
        // label's width.
        QVERIFY(QFontMetrics(cell.priceLabel()->font()).horizontalAdvance(cell.priceLabel()->text())
                <= cell.priceLabel()->width());
    }

    void layout_data()
    {
        // Edges are rounded one by one. For example, a picture from 7.5 to 168.28 becomes x 8 and
        // width 160. The discount mark sits in the picture's top-right corner (168 - 32 = 136),
        // the badge in its bottom-right (168.28 - 49.8 rounds to 118), and the 65-point sold-out
        // mark is centred on the picture (88 - 32.5 gives 55).
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<QRect>("picture");
        QTest::addColumn<QRect>("discount");
        QTest::addColumn<QRect>("name");
        QTest::addColumn<QRect>("price");
        QTest::addColumn<QRect>("marketPrice");
        QTest::addColumn<QRect>("badge");
        QTest::addColumn<QRect>("badgePrice");
        QTest::addColumn<QRect>("soldOut");

        // W = 175.78, picture 160.78 from 7.5, badge diameter 49.80: edges rounded to whole points.
        QTest::newRow("375") << 375 << QRect(0, 0, 176, 257) << QRect(8, 8, 160, 160) << QRect(136, 8, 32, 32)
                             << QRect(8, 173, 160, 47) << QRect(8, 225, 75, 24) << QRect(108, 225, 60, 24)
                             << QRect(118, 118, 50, 50) << QRect(2, 25, 46, 20) << QRect(55, 55, 65, 65);
        // W = 150, picture 135, badge diameter 42.5.
        QTest::newRow("320") << 320 << QRect(0, 0, 150, 219) << QRect(8, 8, 135, 135) << QRect(111, 8, 32, 32)
                             << QRect(8, 148, 135, 40) << QRect(8, 193, 75, 20) << QRect(83, 193, 60, 20)
                             << QRect(100, 100, 43, 43) << QRect(2, 21, 39, 17) << QRect(43, 43, 65, 65);
    }

    void layout()
    {
        QFETCH(int, screenWidth);
        // The screen size is set before the tile is made, because the tile's default frame comes
        // from the main screen width: 375 gives a 176-wide tile and 320 gives a 150-wide one.
        Screen::setMainSize(QSize(screenWidth, 480));
        SearchCell cell;
        // QTEST compares against the column of that name in the current row.
        QTEST(cell.geometry(), "cell");
        // The content view fills the whole tile.
        QCOMPARE(cell.contentView()->geometry(), cell.rect());
        QTEST(cell.imgView()->geometry(), "picture");
        QTEST(cell.discountImageView()->geometry(), "discount");
        QTEST(cell.mgsLabel()->geometry(), "name");
        QTEST(cell.priceLabel()->geometry(), "price");
        QTEST(cell.priceLabel2()->geometry(), "marketPrice");
        QTEST(cell.singletonView()->geometry(), "badge");
        QTEST(cell.singletonPriceLabel()->geometry(), "badgePrice");
        QTEST(cell.soldout()->geometry(), "soldOut");

        // Marks are hidden until an item asks for them; the name wraps.
        QVERIFY(!shown(cell.discountImageView()));
        QVERIFY(!shown(cell.singletonView()));
        QVERIFY(!shown(cell.soldout()));
        QVERIFY(cell.mgsLabel()->wordWrap());
    }

    // Registered the way the goods list does it, the grid makes tiles laid out for its item size.
    void madeByTheGrid()
    {
        CollectionView grid;
        // The tile class is registered under its identifier the way the goods list does, so
        // dequeuing with that identifier creates a SearchCell. Its picture then matches the 375
        // row, since cleanup leaves the screen at that width.
        grid.registerClass<SearchCell>(SearchCell::identifier());
        auto *cell = qobject_cast<SearchCell *>(
            grid.dequeueReusableCellWithReuseIdentifier(QStringLiteral("SearchCell"), IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->reuseIdentifier(), QStringLiteral("SearchCell"));
        QCOMPARE(cell->imgView()->geometry(), QRect(8, 8, 160, 160));
        delete cell;
    }

    // The width given at creation fixes the picture, whatever the screen.
    void layoutFollowsGivenWidth()
    {
        // A given width of 200 overrides the screen: the picture is 200 - 15 = 185, and the
        // discount mark sits at 8 + 185 - 32 = 161.
        SearchCell cell(QRectF(0, 0, 200, 300));
        QCOMPARE(cell.imgView()->geometry(), QRect(8, 8, 185, 185));
        QCOMPARE(cell.discountImageView()->geometry(), QRect(161, 8, 32, 32));
    }

    void reusedTileShowsNoOldMarks()
    {
        SearchCell cell;
        cell.setModel(model("{'name':'Old','pic':'upload/x/old.png','isdiscount':1,'price':'128',"
                            "'marketprice':'199','skunum':3,'premoney':39,'stocknum':0}"));
        QVERIFY(shown(cell.discountImageView()) && shown(cell.priceLabel2()) && shown(cell.singletonView())
                && shown(cell.soldout()));

        // After prepareForReuse and a plainer item, every mark from the previous item is hidden
        // again.
        cell.prepareForReuse();
        cell.setModel(model("{'name':'New','price':'12','stocknum':3}"));
        QCOMPARE(cell.mgsLabel()->text(), QStringLiteral("New"));
        QCOMPARE(cell.priceLabel()->text(), yuan("12.0"));
        QVERIFY(!shown(cell.discountImageView()));
        QVERIFY(!shown(cell.priceLabel2()));
        QVERIFY(!shown(cell.singletonView()));
        QVERIFY(!shown(cell.soldout()));
        // The new item has no pic, so the picture returns to the placeholder instead of keeping
        // the old image.
        QCOMPARE(cell.imgView()->image(), ImageView::imageNamed("empty290-290"));

        // A price-less item after a priced one does not keep the old price.
        cell.setModel(model("{'name':'Next','stocknum':3}"));
        QVERIFY(!shown(cell.priceLabel()));

        // No item at all: an empty tile.
        cell.setModel(nullptr);
        // A null model empties the name and hides the price.
        QVERIFY(!cell.model());
        QCOMPARE(cell.mgsLabel()->text(), QString());
        QVERIFY(!shown(cell.priceLabel()));
    }

    void sameItemDoesNotRefill()
    {
        SearchCell cell;
        const auto goods = model("{'name':'Tea','price':'10','stocknum':5}");
        // setModel skips a model that is the same shared pointer, so edits made in place through
        // that pointer stay unshown.
        cell.setModel(goods);
        QCOMPARE(cell.model(), goods);

        goods->setName(QStringLiteral("Coffee"));
        goods->setStocknum(0);
        cell.setModel(goods);
        QCOMPARE(cell.mgsLabel()->text(), QStringLiteral("Tea"));
        QVERIFY(!shown(cell.soldout()));

        // An equal item held elsewhere is another item: it is shown.
        cell.setModel(std::make_shared<NewGoodsDetailModel>(*goods));
        // A copy behind a different pointer is filled in full, which shows the edited name and the
        // zero stock.
        QCOMPARE(cell.mgsLabel()->text(), QStringLiteral("Coffee"));
        QVERIFY(shown(cell.soldout()));
    }

    void pictureLoadsThumbnailOverPlaceholder()
    {
        const QString thumbnail = QStringLiteral("/upload/goods/thumb/teathumb378_378.png");
        // The thumbnail path comes from pic: upload/goods/tea.png is asked for as
        // /upload/goods/thumb/teathumb378_378.png.
        m_server.setReply(thumbnail, FakeReply::text(LoopbackImageServer::png(6, 4, Qt::red), "image/png"));
        const QImage placeholder = ImageView::imageNamed("empty290-290");
        QVERIFY(!placeholder.isNull());

        SearchCell cell;
        cell.setModel(model("{'pic':'upload/goods/tea.png','stocknum':5}"));
        // The placeholder is set at once, and the loaded picture replaces it asynchronously; the
        // 6x4 size tells the two apart.
        QCOMPARE(cell.imgView()->image(), placeholder);
        QVERIFY(QTest::qWaitFor([&] { return cell.imgView()->image().size() == QSize(6, 4); }, TestSupport::waitMs));
        QCOMPARE(cell.imgView()->image().pixelColor(1, 1), QColor(Qt::red));
        // Exactly one request means the thumbnail was fetched once.
        QCOMPARE(m_server.requestCount(thumbnail), 1);
    }

    void missingOrFailedPictureKeepsPlaceholder()
    {
        const QImage placeholder = ImageView::imageNamed("empty290-290");
        SearchCell cell;
        // A null pic keeps the placeholder and makes no request.
        cell.setModel(model("{'pic':null,'stocknum':5}"));
        QCOMPARE(cell.imgView()->image(), placeholder);

        // Not on the server: the loader fails and the placeholder stays.
        cell.setModel(model("{'pic':'upload/goods/gone.png','stocknum':5}"));
        // A second load of the same address joins the tile's and ends right after it.
        bool loaded = false;
        QObject context;
        // The callback fires when the load of the tile's address ends, which gives the test
        // something to wait on without polling the tile.
        ImageLoader::shared().load(cell.imgView()->imageURL(), &context, [&](const QImage &, bool) { loaded = true; });
        QVERIFY(QTest::qWaitFor([&] { return loaded; }, TestSupport::waitMs));
        // A single request for the thumbnail shows that the second load shared the tile's fetch.
        QCOMPARE(m_server.requestCount("/upload/goods/thumb/gonethumb378_378.png"), 1);
        QCOMPARE(cell.imgView()->image(), placeholder);
        // The missing picture asked for nothing.
        QStringList asked;
        // Only one request in the whole log means the null picture asked for nothing.
        for (const RecordedRequest &r : m_server.requests())
            asked << r.path;
        QVERIFY2(asked.size() == 1, qPrintable(asked.join(QLatin1String(", "))));
    }

    void picturesOfTheTile()
    {
        // The asset sizes match the layout: a 32-point discount mark, a 65-point sold-out mark and
        // the 290-point placeholder.
        QCOMPARE(ImageView::imageNamed("discount_goods").size(), QSize(32, 32));
        QCOMPARE(ImageView::imageNamed("soldout").size(), QSize(65, 65));
        QCOMPARE(ImageView::imageNamed("empty290-290").size(), QSize(290, 290));
    }
};

ZOV_TEST_MAIN(TestSearchCell)
#include "tst_SearchCell.moc"
