/*
 * Tests the flash-sale models and their goods row by building them from JSON replies or setters
 * and checking only what they expose. Single items are read with CarzyRushModel::fromJson and
 * CarzyRushDetailModel::fromJson. Whole payloads go through CarzyRushSessions::fromPayload, which
 * either refuses them or yields a joined list with a focus index. CarzyRushCell is checked after
 * setModel, setStatus and, where used, setLabelName, always followed by layoutSubviews before
 * anything is read.
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "home/CarzyRushCell.h"
#include "home/CarzyRushModel.h"

#include <QLabel>
#include <QPushButton>

namespace {
using TestSupport::json;
} // namespace

// The session models as the flash-sale reply fills them, and one goods row drawn for each state.
class TestCarzyRushModel : public QObject
{
    Q_OBJECT
private slots:
    void readsLooseRepliesNullSafe()
    {
        // The product list holds a full entry, a string, a null and an empty object, and the count
        // of 2 shows only the JSON objects become rows. Numbers sent as numbers (id 7, actdate 12,
        // defautsku_id 70) read back as text, and sellprogress sent as the text "40" reads as
        // 40.0.
        const QJsonObject object = json("{'actname':'午场','actdate':12,'status':'now','label':null,"
                                        "'productlist':[{'id':7,'pic':'/a/b/c.jpg','name':'奶粉','price':59.9,"
                                        "'marketprice':'99','sellprogress':'40','isdiscount':1,'defautsku_id':70,"
                                        "'invoicekey':'k'},'junk',null,{}]}")
                                       .toObject();
        const CarzyRushModel model = CarzyRushModel::fromJson(object);
        QCOMPARE(model.actname(), QStringLiteral("午场"));
        QCOMPARE(model.actdate(), QStringLiteral("12"));
        // A null label reads as an empty string rather than failing the read.
        QCOMPARE(model.label(), QString());
        QVERIFY(model.productlist());
        QCOMPARE(model.productCount(), 2);
        const CarzyRushDetailModel &item = model.productlist()->at(0);
        QCOMPARE(item.ID(), QStringLiteral("7"));
        QCOMPARE(item.defautsku_id(), QStringLiteral("70"));
        QCOMPARE(item.invoicekey(), QStringLiteral("k"));
        QCOMPARE(item.sellprogress(), 40.0);
        QCOMPARE(item.isdiscount(), QStringLiteral("1"));
        const CarzyRushDetailModel &empty = model.productlist()->at(1);
        // The empty object still makes a row: its missing progress reads 0 and its missing price
        // formats as ￥0.0.
        QCOMPARE(empty.sellprogress(), 0.0);
        QCOMPARE(empty.priceText(), QStringLiteral("￥0.0")); // no price reads 0, as the row's design says

        // No list is no list at all (an empty table), and a list of the wrong type is none too.
        QVERIFY(!CarzyRushModel::fromJson(json("{'status':'now'}").toObject()).productlist());
        QVERIFY(!CarzyRushModel::fromJson(json("{'productlist':{'a':1}}").toObject()).productlist());
    }

    // Each row feeds one text to both price and market price. The shown text is ￥ plus exactly one
    // decimal, rounded half up: "0.45" gives ￥0.5, where the double nearest 0.45 lies just below
    // it and would round down. "1,299.00" drops its thousands separator to give ￥1299.0.
    void pricesHaveOneExactDecimal_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("59.9") << "59.9" << "￥59.9";
        QTest::newRow("whole") << "99" << "￥99.0";
        QTest::newRow("half up, not float's 0.45") << "0.45" << "￥0.5";
        QTest::newRow("grouped in thousands") << "1,299.00" << "￥1299.0";
        // What cannot be read shows as "--": a smaller price would be a wrong one.
        QTest::newRow("unreadable") << "abc" << "--";
        // An empty text counts as missing and reads 0, unlike "abc", which is unreadable and shows
        // "--".
        QTest::newRow("missing") << "" << "￥0.0";
        QTest::newRow("with a unit") << "59.9元" << "--";
        // A group of two digits after the comma is refused rather than read as 129.
        QTest::newRow("badly grouped") << "1,29.00" << "--";
        QTest::newRow("signed") << "-59.9" << "--";
        // Exponent form is refused even though 1e308 fits in a double.
        QTest::newRow("exponent") << "1e308" << "--";
    }
    // Both texts are checked on one default item, so price and market price must follow the same
    // formatting rule.
    void pricesHaveOneExactDecimal()
    {
        QFETCH(QString, price);
        QFETCH(QString, shown);
        CarzyRushDetailModel item;
        item.setPrice(price);
        item.setMarketprice(price);
        QCOMPARE(item.priceText(), shown);
        QCOMPARE(item.marketpriceText(), shown);
    }

    // An amount the reply has none of (null, or no key) reads 0; one sent as something that is no
    // amount at all cannot be read, and is never shown as a price it is not.
    void amountsAsTheReplySendsThem_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QJsonValue("59.9") << "￥59.9";
        QTest::newRow("number") << QJsonValue(99) << "￥99.0";
        QTest::newRow("null") << QJsonValue() << "￥0.0";
        QTest::newRow("no key") << QJsonValue(QJsonValue::Undefined) << "￥0.0";
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"yuan", 1}}) << "--";
        QTest::newRow("a list") << QJsonValue(QJsonArray{59.9}) << "--";
        QTest::newRow("a boolean") << QJsonValue(true) << "--";
    }
    // The "no key" row leaves both keys out, so fromJson sees them absent rather than null; both
    // cases must still read 0.
    void amountsAsTheReplySendsThem()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, shown);
        QJsonObject object{{"id", "1"}};
        if (!amount.isUndefined()) {
            object.insert("price", amount);
            object.insert("marketprice", amount);
        }
        const CarzyRushDetailModel item = CarzyRushDetailModel::fromJson(object);
        QCOMPARE(item.priceText(), shown);
        QCOMPARE(item.marketpriceText(), shown);
    }

    // The lists are joined in the order old, now, new, and focus is an index into that joined
    // list. In the first row this gives o1, o2, n, w1, w2 with the running n at 2. With nothing
    // running, focus is the first upcoming session (w1 at 1). With all sessions ended, it is the
    // last one (o2 at 1). With no sessions, it is -1.
    void payloadJoinsTheListsAndFindsTheRunningSession_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("focus");
        QTest::newRow("2 old, 1 now, 2 new")
            << "{'old':{'list':[{'actname':'o1'},{'actname':'o2'}]},'now':{'list':[{'actname':'n'}]},"
               "'new':{'list':[{'actname':'w1'},{'actname':'w2'}]}}"
            << QStringList{"o1", "o2", "n", "w1", "w2"} << 2;
        QTest::newRow("1 old, 1 now, 3 new")
            << "{'old':{'list':[{'actname':'o1'}]},'now':{'list':[{'actname':'n'}]},"
               "'new':{'list':[{'actname':'w1'},{'actname':'w2'},{'actname':'w3'}]}}"
            << QStringList{"o1", "n", "w1", "w2", "w3"} << 1;
        QTest::newRow("nothing running: the next one")
            << "{'old':{'list':[{'actname':'o1'}]},'new':{'list':[{'actname':'w1'}]}}" << QStringList{"o1", "w1"} << 1;
        QTest::newRow("all ended: the last one")
            << "{'old':{'list':[{'actname':'o1'},{'actname':'o2'}]}}" << QStringList{"o1", "o2"} << 1;
        QTest::newRow("no lists") << "{}" << QStringList{} << -1;
        QTest::newRow("null payload") << "null" << QStringList{} << -1;
        // A null group and a null list count as empty, and the entries 1 and null are dropped,
        // leaving w at index 0.
        QTest::newRow("null group, entries not sessions")
            << "{'old':null,'now':{'list':null},'new':{'list':[1,null,{'actname':'w'}]}}" << QStringList{"w"} << 0;
    }
    void payloadJoinsTheListsAndFindsTheRunningSession()
    {
        QFETCH(QString, payload);
        QFETCH(QStringList, names);
        QFETCH(int, focus);
        // A null payload is still read, not refused: QVERIFY(read) holds for it, with no sessions.
        const QJsonValue msg = payload == QLatin1String("null") ? QJsonValue() : json(payload);
        const std::optional<CarzyRushSessions> read = CarzyRushSessions::fromPayload(msg);
        QVERIFY(read);
        QStringList got;
        for (const CarzyRushModelPtr &session : read->sessions)
            got << session->actname();
        QCOMPARE(got, names);
        QCOMPARE(read->focusIndex(), focus);
    }

    // Refusal (no value at all) is kept for payloads that are not objects and for groups or lists
    // of the wrong JSON type; nulls are accepted as empty, as the rows above show.
    void payloadThatIsNoObjectIsRefused()
    {
        QVERIFY(!CarzyRushSessions::fromPayload(QJsonValue(QStringLiteral("ok"))));
        QVERIFY(!CarzyRushSessions::fromPayload(json("[1,2]")));
        // A group or a list of the wrong kind is no list of sessions either.
        QVERIFY(!CarzyRushSessions::fromPayload(json("{'now':{'list':'x'}}")));
        // A group given directly as an array, without its 'list' object, is refused.
        QVERIFY(!CarzyRushSessions::fromPayload(json("{'new':[{'actname':'w'}]}")));
        QVERIFY(!CarzyRushSessions::fromPayload(json("{'old':{'list':{'actname':'o'}}}")));
    }

    // One row per state: the button, its colours, whether a tap reaches the page, and the bar.
    void rowFollowsTheSessionState_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("title"); // empty: no button
        QTest::addColumn<bool>("buyable");
        QTest::addColumn<double>("share");
        // Share here is the sold fraction of the bar. For running, ended and unknown states it
        // follows (progress + 10) / 110, with progress clamped to 0..100: -5 gives 10/110, 40
        // gives 50/110, and 120 gives 1.0. Sessions still to come use progress / 100 with no
        // offset, so 50 gives 0.5.
        QTest::newRow("running, none sold") << "now" << 0.0 << "立即购买" << true << 10.0 / 110;
        QTest::newRow("running, sold out") << "now" << 100.0 << "已售罄" << false << 1.0;
        QTest::newRow("running, oversold") << "now" << 120.0 << "已售罄" << false << 1.0;
        QTest::newRow("running, below zero") << "now" << -5.0 << "立即购买" << true << 10.0 / 110;
        QTest::newRow("to come") << "new" << 0.0 << "还未开始" << false << 0.0;
        QTest::newRow("to come, half sold") << "new" << 50.0 << "还未开始" << false << 0.5;
        QTest::newRow("ended") << "old" << 40.0 << "已结束" << false << 50.0 / 110;
        QTest::newRow("unknown state") << "soon" << 40.0 << "" << false << 50.0 / 110;
        QTest::newRow("no state") << "" << 40.0 << "" << false << 50.0 / 110;
    }
    void rowFollowsTheSessionState()
    {
        QFETCH(QString, status);
        QFETCH(double, progress);
        QFETCH(QString, title);
        QFETCH(bool, buyable);
        QFETCH(double, share);
        // A reused row first showed a buyable item: nothing of it may stay.
        CarzyRushCell cell;
        CarzyRushDetailModel first;
        first.setID(QStringLiteral("first"));
        cell.setModel(first);
        cell.setStatus(QStringLiteral("now"));
        cell.layoutSubviews();
        QCOMPARE(cell.button()->text(), QStringLiteral("立即购买"));

        CarzyRushDetailModel item;
        item.setID(QStringLiteral("9"));
        item.setSellprogress(progress);
        cell.setModel(item);
        cell.setStatus(status);
        QStringList tapped;
        // The handler records the ID it is given. A buyable row must report "9", the second model,
        // never "first", and other rows must report nothing.
        cell.setClickButton([&tapped](const CarzyRushDetailModel &model) { tapped << model.ID(); });
        cell.layoutSubviews();

        QCOMPARE(cell.button()->isHidden(), title.isEmpty());
        if (!title.isEmpty())
            QCOMPARE(cell.button()->text(), title);
        if (buyable) {
            // Only a buyable row gets the pink background and white title. Other rows with a title
            // get the cell's grey pair, and rows without a title skip the colour check because
            // their button is hidden.
            QCOMPARE(cell.buttonBackground(), QColor(255, 51, 102));
            QCOMPARE(cell.buttonTitleColor(), QColor(Qt::white));
        } else if (!title.isEmpty()) {
            QCOMPARE(cell.buttonBackground(), CarzyRushCell::greyBackground);
            QCOMPARE(cell.buttonTitleColor(), CarzyRushCell::greyTitle);
        }
        cell.click();
        QCOMPARE(tapped, buyable ? QStringList{"9"} : QStringList{});
        // The target is the exact share of the gross bar's width, and the sales bar's width is
        // that value rounded: for example, 10/110 of a 220-pixel bar gives 20.
        QCOMPARE(cell.salesTargetWidth(), share * cell.gross()->width());
        QCOMPARE(cell.sales()->width(), qRound(share * cell.gross()->width())); // animations are off in tests
    }

    void tagIndentsTheName()
    {
        // One cell is filled twice, first with a tag and then without, so clearing the tag must
        // hide it and undo its indent.
        CarzyRushCell cell;
        CarzyRushDetailModel item;
        item.setName(QStringLiteral("<b>奶粉</b>"));
        item.setPrice(QStringLiteral("59.9"));
        item.setMarketprice(QStringLiteral("99"));
        cell.setModel(item);
        cell.setLabelName(QStringLiteral("限时"));
        cell.layoutSubviews();
        QVERIFY(cell.labelLabel()->isVisibleTo(&cell));
        QCOMPARE(cell.labelLabel()->text(), QStringLiteral("限时"));
        QVERIFY(cell.labelLabel()->width() > 6);
        // The name starts 2 pixels past the tag's right edge.
        QCOMPARE(cell.titleIndent(), cell.labelLabel()->width() + 2.0);
        // The name is the server's text, never markup.
        QVERIFY(cell.titleLabel()->text().contains(QStringLiteral("&lt;b&gt;奶粉&lt;/b&gt;")));
        // The labels use the same one-decimal formatting as priceText, and the market price is
        // shown struck out.
        QCOMPARE(cell.priceLabel()->text(), QStringLiteral("￥59.9"));
        QCOMPARE(cell.marketpriceLabel()->text(), QStringLiteral("￥99.0"));
        QVERIFY(cell.marketpriceLabel()->font().strikeOut());

        // An empty tag name hides the tag and brings the title indent back to 0.
        cell.setLabelName(QString());
        cell.layoutSubviews();
        QVERIFY(!cell.labelLabel()->isVisibleTo(&cell));
        QCOMPARE(cell.titleIndent(), 0.0);
    }
};

ZOV_TEST_MAIN(TestCarzyRushModel)
#include "tst_CarzyRushModel.moc"
