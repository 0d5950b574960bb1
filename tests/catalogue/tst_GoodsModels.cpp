/*
 * Checks how the catalogue's two JSON readers cope with the shapes a server may send.
 * NewGoodsDetailModel::fromJson turns one object into an item, and NewGoodsModel::fromJson turns a
 * page envelope into paging texts, parsed page numbers and a list of items. The table-driven slots
 * feed one JSON value per row and compare a single field as text. Helpers render money with four
 * decimals or "none" and turn any item field into a string, so one column of expected text serves
 * ints, money and strings alike. The last slot checks that page elements are read as full items.
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "catalogue/NewGoodsDetailModel.h"
#include "catalogue/NewGoodsModel.h"

#include <QJsonDocument>

namespace {
using TestSupport::json;

// An empty optional prints as "none", so a row can expect a missing amount the same way it expects
// a present one; a present 39.9 prints as "39.9000".
QString amountText(const std::optional<Money> &money)
{
    return money ? money->format(4) : QStringLiteral("none");
}

// Any field of an item as text, so one table covers them all.
QString field(const NewGoodsDetailModel &item, const QString &name)
{
    // Names match the accessor names exactly, including the capitalised "ID".
    if (name == "ID") return item.ID();
    if (name == "pic") return item.pic();
    if (name == "name") return item.name();
    if (name == "pushpic") return item.pushpic();
    if (name == "placepic") return item.placepic();
    if (name == "price") return amountText(item.price());
    if (name == "marketprice") return amountText(item.marketprice());
    if (name == "premoney") return amountText(item.premoney());
    // Integer fields print in decimal, so a missing or unreadable counter shows as "0" rather than
    // an empty string.
    if (name == "isdiscount") return QString::number(item.isdiscount());
    if (name == "skunum") return QString::number(item.skunum());
    if (name == "stocknum") return QString::number(item.stocknum());
    // qFatal aborts the whole test binary, so a misspelt field name in a table row stops the run
    // at once instead of showing up as a mismatch; the return after it only satisfies the
    // compiler.
    qFatal("unknown field %s", qPrintable(name));
    return {};
}

// Collects IDs in list order, which lets the page rows check both which elements survived and
// their order.
QStringList ids(const QList<NewGoodsDetailModelPtr> &list)
{
    QStringList result;
    for (const auto &item : list)
        result << item->ID();
    return result;
}
} // namespace

// Each private slot is one test; a slot with a _data twin runs once per row of that table.
class TestGoodsModels : public QObject
{
    Q_OBJECT
private slots:
    // Every field read from its own key.
    void itemFromWellFormedJson()
    {
        // Money arrives in three shapes here: text with two decimals, text with none, and a bare
        // number. All three must print in the same four-decimal form.
        const auto item = NewGoodsDetailModel::fromJson(
            json("{'id':'1024','pic':'upload/a/b.jpg','name':'Tea','pushpic':'upload/p/w.jpg',"
                 "'placepic':'upload/c/jp.png','price':'128.00','marketprice':'199','premoney':39.9,"
                 "'isdiscount':1,'skunum':3,'stocknum':17}")
                .toObject());
        // A well-formed object must yield an item, since every accessor below dereferences it.
        QVERIFY(item);
        QCOMPARE(item->ID(), QStringLiteral("1024"));
        QCOMPARE(item->pic(), QStringLiteral("upload/a/b.jpg"));
        QCOMPARE(item->name(), QStringLiteral("Tea"));
        QCOMPARE(item->pushpic(), QStringLiteral("upload/p/w.jpg"));
        QCOMPARE(item->placepic(), QStringLiteral("upload/c/jp.png"));
        QCOMPARE(amountText(item->price()), QStringLiteral("128.0000"));
        QCOMPARE(amountText(item->marketprice()), QStringLiteral("199.0000"));
        QCOMPARE(amountText(item->premoney()), QStringLiteral("39.9000"));
        QCOMPARE(item->isdiscount(), 1);
        QCOMPARE(item->skunum(), 3);
        QCOMPARE(item->stocknum(), 17);
    }

    // Each row gives one item object, the field to read and the text it must show. Text fields
    // fall back to an empty string, money to "none" and counters to 0 when the value is null,
    // missing or of the wrong type.
    void itemToleratesLooseJson_data()
    {
        QTest::addColumn<QJsonValue>("item");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        QTest::newRow("id as number") << json("{'id':1024}") << "ID" << "1024";
        // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold exactly. This row
        // therefore builds the object from a qint64 directly and checks that the ID keeps its last
        // digit.
        QTest::newRow("id beyond double precision") << QJsonValue(QJsonObject{{"id", qint64(9007199254740993)}})
                                                    << "ID" << "9007199254740993";
        QTest::newRow("id null") << json("{'id':null}") << "ID" << "";
        QTest::newRow("id missing") << json("{}") << "ID" << "";
        QTest::newRow("name as number") << json("{'name':12}") << "name" << "12";
        // An object is not turned into text, unlike the number in the row above.
        QTest::newRow("name object") << json("{'name':{'zh':'x'}}") << "name" << "";
        QTest::newRow("pic null") << json("{'pic':null}") << "pic" << "";
        QTest::newRow("price as number") << json("{'price':12.35}") << "price" << "12.3500";
        // Blanks around numeric text are tolerated for money and, further down, for counters.
        QTest::newRow("price text with blanks") << json("{'price':' 99.95 '}") << "price" << "99.9500";
        QTest::newRow("price null") << json("{'price':null}") << "price" << "none";
        QTest::newRow("price missing") << json("{}") << "price" << "none";
        QTest::newRow("price not a number") << json("{'price':'free'}") << "price" << "none";
        QTest::newRow("price bool") << json("{'price':true}") << "price" << "none";
        // 1e300 is a valid JSON number but still yields no amount.
        QTest::newRow("price huge") << json("{'price':1e300}") << "price" << "none";
        QTest::newRow("marketprice as text") << json("{'marketprice':'199.0'}") << "marketprice" << "199.0000";
        QTest::newRow("marketprice empty") << json("{'marketprice':''}") << "marketprice" << "none";
        QTest::newRow("premoney as text") << json("{'premoney':'39.9'}") << "premoney" << "39.9000";
        QTest::newRow("premoney array") << json("{'premoney':[39]}") << "premoney" << "none";
        QTest::newRow("isdiscount as text") << json("{'isdiscount':'1'}") << "isdiscount" << "1";
        // 1.0 is accepted as a whole number for an integer field.
        QTest::newRow("isdiscount fractional") << json("{'isdiscount':1.0}") << "isdiscount" << "1";
        QTest::newRow("isdiscount null") << json("{'isdiscount':null}") << "isdiscount" << "0";
        QTest::newRow("skunum as text") << json("{'skunum':' 3 '}") << "skunum" << "3";
        // 1e20 is outside the int range, so the counter falls back to 0.
        QTest::newRow("skunum out of range") << json("{'skunum':1e20}") << "skunum" << "0";
        QTest::newRow("stocknum as text") << json("{'stocknum':'5'}") << "stocknum" << "5";
        QTest::newRow("stocknum missing") << json("{}") << "stocknum" << "0";
        QTest::newRow("stocknum null") << json("{'stocknum':null}") << "stocknum" << "0";
        QTest::newRow("stocknum words") << json("{'stocknum':'many'}") << "stocknum" << "0";
        QTest::newRow("stocknum object") << json("{'stocknum':{}}") << "stocknum" << "0";
    }

    void itemToleratesLooseJson()
    {
        QFETCH(QJsonValue, item);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // Every row, even "{}", must still produce an item; only the chosen field varies.
        const auto model = NewGoodsDetailModel::fromJson(item.toObject());
        QVERIFY(model);
        // The leading :: picks the helper function, because the local QString named field hides
        // it.
        QCOMPARE(::field(*model, field), expected);
    }

    // Each row lists the four paging fields as the text they read back, the two page counts parsed
    // as ints, whether "list" was an array, and the IDs of the items kept.
    void page_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<QStringList>("texts"); // records, pages, page, paging
        QTest::addColumn<int>("pageNumber");
        QTest::addColumn<int>("pagesNumber");
        QTest::addColumn<bool>("listIsArray");
        QTest::addColumn<QStringList>("ids");

        QTest::newRow("numbers")
            << json("{'records':35,'pages':4,'page':2,'paging':10,'list':[{'id':'1'},{'id':2}]}")
            << QStringList{"35", "4", "2", "10"} << 2 << 4 << true << QStringList{"1", "2"};
        // The texts keep each value as sent, blanks included (" 4 "), while pagesNumber trims and
        // parses it to 4.
        QTest::newRow("numbers as text")
            << json("{'records':'35','pages':' 4 ','page':'1','paging':'10','list':[]}")
            << QStringList{"35", " 4 ", "1", "10"} << 1 << 4 << true << QStringList{};
        // Whole-valued doubles read back as integer text ("3", not "3.0") and as numbers.
        QTest::newRow("whole-valued doubles") << json("{'pages':3.0,'page':2.0,'list':[]}")
                                              << QStringList{"", "3", "2", ""} << 2 << 3 << true << QStringList{};
        // Text that is not a number ("many") is kept verbatim yet counts as 0, and null or an
        // object gives empty text.
        QTest::newRow("nulls and junk")
            << json("{'records':null,'pages':'many','page':null,'paging':{},'list':[{'id':5}]}")
            << QStringList{"", "many", "", ""} << 0 << 0 << true << QStringList{"5"};
        // Only object elements become items. Numbers, strings, null, arrays and bools in the list
        // are dropped without disturbing the order of the rest.
        QTest::newRow("non-object elements skipped")
            << json("{'page':1,'pages':1,'list':[1,'x',null,{'id':7},[],true,{'id':8}]}")
            << QStringList{"", "1", "1", ""} << 1 << 1 << true << QStringList{"7", "8"};
        QTest::newRow("list missing") << json("{'page':1,'pages':1}") << QStringList{"", "1", "1", ""} << 1 << 1
                                      << false << QStringList{};
        // With no "pages" key pagesNumber is 0, even though page is 1.
        QTest::newRow("list null") << json("{'page':1,'list':null}") << QStringList{"", "", "1", ""} << 1 << 0
                                   << false << QStringList{};
        QTest::newRow("list object") << json("{'list':{'id':1}}") << QStringList{"", "", "", ""} << 0 << 0 << false
                                     << QStringList{};
        QTest::newRow("list text") << json("{'list':'[]'}") << QStringList{"", "", "", ""} << 0 << 0 << false
                                   << QStringList{};
        // A message that is not an object yields an empty model rather than a failure.
        QTest::newRow("msg array") << json("[{'id':1}]") << QStringList{"", "", "", ""} << 0 << 0 << false
                                   << QStringList{};
        QTest::newRow("msg text") << QJsonValue("page") << QStringList{"", "", "", ""} << 0 << 0 << false
                                  << QStringList{};
        QTest::newRow("msg null") << QJsonValue(QJsonValue::Null) << QStringList{"", "", "", ""} << 0 << 0 << false
                                  << QStringList{};
    }

    void page()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(QStringList, texts);
        QFETCH(int, pageNumber);
        QFETCH(int, pagesNumber);
        QFETCH(bool, listIsArray);
        QFETCH(QStringList, ids);

        // fromJson takes the raw value rather than an object, because the msg rows include arrays,
        // text and null.
        const NewGoodsModel model = NewGoodsModel::fromJson(msg);
        QCOMPARE((QStringList{model.records(), model.pages(), model.page(), model.paging()}), texts);
        QCOMPARE(model.pageNumber(), pageNumber);
        QCOMPARE(model.pagesNumber(), pagesNumber);
        QCOMPARE(model.listIsArray(), listIsArray);
        // ::ids refers to the helper, which the local QStringList of the same name hides.
        QCOMPARE(::ids(model.list()), ids);
    }

    // The elements are full items, in order, each read on its own.
    void pageItemsKeepTheirFields()
    {
        // The second item pairs a null price with a counter sent as text. This shows that each
        // element is read on its own, under the item rules.
        const NewGoodsModel model = NewGoodsModel::fromJson(
            json("{'list':[{'id':'a','price':'12.35','stocknum':0},{'id':'b','price':null,'stocknum':'9'}]}"));
        const auto list = model.list();
        QCOMPARE(list.size(), 2);
        QCOMPARE(amountText(list[0]->price()), QStringLiteral("12.3500"));
        QCOMPARE(list[0]->stocknum(), 0);
        QCOMPARE(amountText(list[1]->price()), QStringLiteral("none"));
        QCOMPARE(list[1]->stocknum(), 9);
    }
};

ZOV_TEST_MAIN(TestGoodsModels)
#include "tst_GoodsModels.moc"
