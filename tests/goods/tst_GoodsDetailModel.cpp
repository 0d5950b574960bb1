/*
 * Tests for how GoodsDetailModel and SkuModel read a goods reply. Each slot builds JSON with
 * json(), parses it through fromJson(), and checks the accessors against the row's expected
 * values. The helpers field(), listIds() and amount() turn the parsed model into plain text, so a
 * single data table can cover many text fields, all four lists, or several formatted prices. The
 * rows cover a full payload, wrong JSON types, nulls, missing keys, garbage list elements and
 * unusual price texts. No state is shared between slots.
 */
#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "goods/GoodsDetailModel.h"

#include <QJsonDocument>

namespace {
using TestSupport::json;

// Any text field of the goods, so one table covers them all.
QString field(const GoodsDetailModel &goods, const QString &name)
{
    if (name == "ID") return goods.ID();
    if (name == "name") return goods.name();
    if (name == "des") return goods.des();
    if (name == "content") return goods.content();
    if (name == "invoicekey") return goods.invoicekey();
    if (name == "isonsale") return goods.isonsale();
    if (name == "isalone") return goods.isalone();
    if (name == "defautsku_id") return goods.defautsku_id();
    // An unknown name stops the whole run through qFatal. A misspelled field in a table row
    // therefore fails loudly, instead of passing by comparing empty text with an expected empty
    // string.
    qFatal("unknown field %s", qPrintable(name));
    return {};
}

// The lists' ids, list by list: "attrlist;piclist;skulist;repertory".
QString listIds(const GoodsDetailModel &goods)
{
    // Each list keeps its IDs in element order. IDs are joined with ',' inside a list and with ';'
    // between lists, so four empty lists give ";;;", and attrs a1, pics p1, skus s1 and s2,
    // repertory r1 give "a1;p1;s1,s2;r1".
    QStringList attrs, pics, skus, repertory;
    for (const auto &a : goods.attrlist())
        attrs << a.ID();
    for (const auto &p : goods.piclist())
        pics << p.ID();
    for (const auto &s : goods.skulist())
        skus << s.ID();
    for (const auto &r : goods.repertory())
        repertory << r.ID();
    return QStringList{attrs.join(','), pics.join(','), skus.join(','), repertory.join(',')}.join(';');
}

QString amount(const std::optional<Money> &money, int decimals)
{
    // An empty optional prints as "none", so a row can expect "no amount" the same way as a
    // formatted one. Judging by the tables, yuan(2) on 99.95 gives "￥99.95".
    return money ? money->yuan(decimals) : QStringLiteral("none");
}
} // namespace

class TestGoodsDetailModel : public QObject
{
    Q_OBJECT
private slots:
    // Every field from its key, the nested ones through their paths, every list element complete.
    void wellFormedPayload()
    {
        // The payload fills every key. des and content are objects whose text sits under a key of
        // the same name. The flat key defautsku_id and the object defaultsku are spelled
        // differently, and both are read.
        const GoodsDetailModel goods = GoodsDetailModel::fromJson(json(
            "{'id':'g7','name':'Tea','des':{'des':'Green tea'},'content':{'content':'<p>Leaves</p>'},"
            "'invoicekey':'k-1','isonsale':'1','isalone':'0','defautsku_id':'s1',"
            "'defaultsku':{'id':'s1','sku':'T-1','product_id':'g7','attr_id1':'v1','attr_id2':'v3',"
            "'price':'99.95','marketprice':'120','taxprice':'11.9','stocknum':4,'isdiscount':1},"
            "'attrlist':[{'id':'a1','attr_id':'c','attr_name':'Colour','attr_val_id':'v1',"
            "'attr_val_name':'Red','is_mul_sel':'1','product_id':'g7','relative_photo':'1'}],"
            "'piclist':[{'id':'p1','pic':'upload/p1.jpg','product_attr_id':'v1'}],"
            "'skulist':[{'id':'s1'},{'id':'s2'}],"
            "'repertory':[{'id':'r1','name':'Bonded warehouse'}]}"));

        QCOMPARE(goods.ID(), QStringLiteral("g7"));
        QCOMPARE(goods.name(), QStringLiteral("Tea"));
        QCOMPARE(goods.des(), QStringLiteral("Green tea"));
        QCOMPARE(goods.content(), QStringLiteral("<p>Leaves</p>"));
        QCOMPARE(goods.invoicekey(), QStringLiteral("k-1"));
        QCOMPARE(goods.isonsale(), QStringLiteral("1"));
        QCOMPARE(goods.isalone(), QStringLiteral("0"));
        QCOMPARE(goods.defautsku_id(), QStringLiteral("s1"));

        // defaultsku() is an optional. It is checked before being dereferenced, so a missing SKU
        // fails the check instead of reading an empty optional.
        QVERIFY(goods.defaultsku());
        const SkuModel sku = *goods.defaultsku();
        // The fields are compared as one list, so a single failure shows every field side by side.
        QCOMPARE((QStringList{sku.ID(), sku.sku(), sku.product_id(), sku.attr_id1(), sku.attr_id2(), sku.price(),
                              sku.marketprice(), sku.taxprice()}),
                 (QStringList{"s1", "T-1", "g7", "v1", "v3", "99.95", "120", "11.9"}));
        QCOMPARE(sku.stocknum(), 4);
        QCOMPARE(sku.isdiscount(), 1);

        QCOMPARE(goods.attrlist().size(), 1);
        const AttributeModel a = goods.attrlist().first();
        QCOMPARE((QStringList{a.ID(), a.attr_id(), a.attr_name(), a.attr_val_id(), a.attr_val_name(), a.is_mul_sel(),
                              a.product_id(), a.relative_photo()}),
                 (QStringList{"a1", "c", "Colour", "v1", "Red", "1", "g7", "1"}));
        // Both flags come from text "1" values here: is_mul_sel for isChoosable and relative_photo
        // for hasOwnPhotos.
        QVERIFY(a.isChoosable());
        QVERIFY(a.hasOwnPhotos());

        QCOMPARE(goods.piclist().size(), 1);
        QCOMPARE(goods.piclist().first().pic(), QStringLiteral("upload/p1.jpg"));
        QCOMPARE(goods.piclist().first().product_attr_id(), QStringLiteral("v1"));
        QCOMPARE(goods.repertory().first().name(), QStringLiteral("Bonded warehouse"));
        // skulist keeps s2 even though it carries nothing but an id, and its order matches the
        // payload.
        QCOMPARE(listIds(goods), QStringLiteral("a1;p1;s1,s2;r1"));
    }

    void looseTextFields_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        // A number becomes its decimal text and true becomes "1". Null, objects, arrays and a
        // missing key all become empty text.
        QTest::newRow("id as number") << json("{'id':1024}") << "ID" << "1024";
        QTest::newRow("id null") << json("{'id':null}") << "ID" << "";
        QTest::newRow("name object") << json("{'name':{'zh':'x'}}") << "name" << "";
        // A number 0 must give "0" and not empty, so an off-sale value stays distinct from a
        // missing one.
        QTest::newRow("isonsale number 0 stays the text 0") << json("{'isonsale':0}") << "isonsale" << "0";
        QTest::newRow("isalone true") << json("{'isalone':true}") << "isalone" << "1";
        QTest::newRow("isalone missing") << json("{}") << "isalone" << "";
        QTest::newRow("des object null") << json("{'des':null}") << "des" << "";
        QTest::newRow("des missing") << json("{}") << "des" << "";
        // des and content count only through their nested object. Plain text at the outer key is
        // not read, so it gives "".
        QTest::newRow("des plain text is not the path") << json("{'des':'Tea'}") << "des" << "";
        QTest::newRow("des inner null") << json("{'des':{'des':null}}") << "des" << "";
        QTest::newRow("des inner number") << json("{'des':{'des':12}}") << "des" << "12";
        QTest::newRow("content array") << json("{'content':['<p>']}") << "content" << "";
        QTest::newRow("content inner missing") << json("{'content':{'html':'<p>'}}") << "content" << "";
        QTest::newRow("invoicekey number") << json("{'invoicekey':77}") << "invoicekey" << "77";
    }

    void looseTextFields()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // The call is qualified with :: because the fetched QString named field hides the helper
        // function.
        QCOMPARE(::field(GoodsDetailModel::fromJson(msg), field), expected);
    }

    void looseLists_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<QString>("ids"); // attrlist;piclist;skulist;repertory

        // A list that is missing, null or not an array reads as empty. The row shapes below check
        // each of these cases for all four lists.
        QTest::newRow("empty lists") << json("{'attrlist':[],'piclist':[],'skulist':[],'repertory':[]}") << ";;;";
        QTest::newRow("lists missing") << json("{'id':'g'}") << ";;;";
        QTest::newRow("lists null") << json("{'attrlist':null,'piclist':null,'skulist':null,'repertory':null}")
                                    << ";;;";
        QTest::newRow("lists of other types")
            << json("{'attrlist':{'id':'a'},'piclist':'p1','skulist':3,'repertory':true}") << ";;;";
        // Elements that are not objects are dropped, including a nested array that holds an
        // object. An object keeps its place even when its id is a number: {'id':2} gives "2".
        QTest::newRow("garbage elements skipped")
            << json("{'skulist':[1,'s',null,{'id':'s1'},[],true,{'id':2}],'attrlist':[[{'id':'a'}],{'id':'a1'}],"
                    "'piclist':[null,{'id':'p1'}],'repertory':['r',{'id':'r1'}]}")
            << "a1;p1;s1,2;r1";
        // A msg that is not an object gives a model with empty lists, not a failure.
        QTest::newRow("msg array") << json("[{'id':'g'}]") << ";;;";
        QTest::newRow("msg text") << QJsonValue("goods") << ";;;";
        QTest::newRow("msg null") << QJsonValue(QJsonValue::Null) << ";;;";
    }

    void looseLists()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(QString, ids);
        QCOMPARE(listIds(GoodsDetailModel::fromJson(msg)), ids);
    }

    // Only an object under "defaultsku" is a default SKU; the page tells "none" apart from a SKU.
    void defaultSkuOnlyFromAnObject_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::addColumn<bool>("present");

        QTest::newRow("object") << json("{'defaultsku':{'id':'s1'}}") << true;
        // An empty object still counts as a default SKU, so presence depends on the type alone,
        // not on the content.
        QTest::newRow("empty object") << json("{'defaultsku':{}}") << true;
        QTest::newRow("missing") << json("{}") << false;
        QTest::newRow("null") << json("{'defaultsku':null}") << false;
        QTest::newRow("id text") << json("{'defaultsku':'s1'}") << false;
        QTest::newRow("array") << json("{'defaultsku':[{'id':'s1'}]}") << false;
    }

    void defaultSkuOnlyFromAnObject()
    {
        QFETCH(QJsonValue, msg);
        QFETCH(bool, present);
        QCOMPARE(GoodsDetailModel::fromJson(msg).defaultsku().has_value(), present);
    }

    // Stock and the discount flag are numbers, read from text too; an absent or unreadable flag is
    // told apart from 0, since only a flag the reply carries replaces the cart's previous one.
    void skuNumbers_data()
    {
        QTest::addColumn<QJsonValue>("sku");
        QTest::addColumn<int>("stocknum");
        QTest::addColumn<bool>("soldOut");
        QTest::addColumn<bool>("hasIsdiscount");
        QTest::addColumn<int>("isdiscount");

        // ' 5 ' is trimmed and read as 5. When the flag is read from text or from a number,
        // hasIsdiscount is true even for 0.
        QTest::newRow("numbers") << json("{'stocknum':5,'isdiscount':1}") << 5 << false << true << 1;
        QTest::newRow("as text") << json("{'stocknum':' 5 ','isdiscount':'1'}") << 5 << false << true << 1;
        QTest::newRow("zero stock, flag 0") << json("{'stocknum':0,'isdiscount':0}") << 0 << true << true << 0;
        QTest::newRow("flag text 0") << json("{'isdiscount':'0'}") << 0 << true << true << 0;
        // Missing, null, word, object and array values give stock 0 and no flag. Stock 0 counts as
        // sold out.
        QTest::newRow("missing") << json("{}") << 0 << true << false << 0;
        QTest::newRow("nulls") << json("{'stocknum':null,'isdiscount':null}") << 0 << true << false << 0;
        QTest::newRow("words") << json("{'stocknum':'many','isdiscount':'yes'}") << 0 << true << false << 0;
        QTest::newRow("objects") << json("{'stocknum':{},'isdiscount':[1]}") << 0 << true << false << 0;
        // 1e20 does not fit an int, so it gives 0 instead of a clamped value.
        QTest::newRow("stock out of range") << json("{'stocknum':1e20}") << 0 << true << false << 0;
        // A negative stock is kept as -2 and counts as sold out, just as 0 does.
        QTest::newRow("negative stock") << json("{'stocknum':-2}") << -2 << true << false << 0;
    }

    void skuNumbers()
    {
        QFETCH(QJsonValue, sku);
        const SkuModel model = SkuModel::fromJson(sku.toObject());
        QTEST(model.stocknum(), "stocknum");
        QTEST(model.isSoldOut(), "soldOut");
        QTEST(model.hasIsdiscount(), "hasIsdiscount");
        QTEST(model.isdiscount(), "isdiscount");
    }

    // The price texts stay as delivered; their amounts are exact and format with the digits asked.
    void skuPrices_data()
    {
        QTest::addColumn<QJsonValue>("sku");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("price2");
        QTest::addColumn<QString>("price1");
        QTest::addColumn<QString>("market2");
        QTest::addColumn<QString>("tax2");

        // Rounding goes half up on the exact decimal. 99.95 gives ￥100.0 at one digit, and 120.5
        // gives ￥120.50 at two.
        QTest::newRow("text") << json("{'price':'99.95','marketprice':'120.5','taxprice':'11.90'}") << "99.95"
                              << "￥99.95" << "￥100.0" << "￥120.50" << "￥11.90";
        QTest::newRow("numbers") << json("{'price':99.95,'marketprice':120,'taxprice':0.1}") << "99.95"
                                 << "￥99.95" << "￥100.0" << "￥120.00" << "￥0.10";
        // 12.345 gives ￥12.35 and 1.005 gives ￥1.01. A binary double would land just below each of
        // these, so the amounts must not pass through float rounding.
        QTest::newRow("no float drift") << json("{'price':'0.1','marketprice':'12.345','taxprice':'1.005'}")
                                        << "0.1" << "￥0.10" << "￥0.1" << "￥12.35" << "￥1.01";
        // The text keeps its blanks as delivered, while the amount is read from the trimmed " 8 "
        // as ￥8.00. A missing marketprice or taxprice has no amount.
        QTest::newRow("blanks kept in the text") << json("{'price':' 8 '}") << " 8 " << "￥8.00" << "￥8.0"
                                                 << "none" << "none";
        QTest::newRow("market price missing") << json("{'price':'5'}") << "5" << "￥5.00" << "￥5.0" << "none"
                                              << "none";
        // A null price gives empty text and no amount, so the page can tell "no price" apart from
        // ￥0.00.
        QTest::newRow("nulls") << json("{'price':null,'marketprice':null,'taxprice':null}") << "" << "none"
                               << "none" << "none" << "none";
        QTest::newRow("not amounts") << json("{'price':'free','marketprice':'','taxprice':{}}") << "free"
                                     << "none" << "none" << "none" << "none";
        // The text of 1e300 keeps all 301 digits, yet neither it nor the 17-digit market price
        // gives an amount.
        QTest::newRow("huge") << json("{'price':1e300,'marketprice':'99999999999999999'}")
                              << "1" + QString(300, '0') << "none" << "none" << "none" << "none";
        // "1,299.00" with correct thousands grouping reads as 1299.00. The badly grouped "1,29.00"
        // and the exponent form "1e2" give no amount.
        QTest::newRow("grouped in thousands") << json("{'price':'1,299.00','marketprice':'1,29.00','taxprice':'1e2'}")
                                              << "1,299.00" << "￥1299.00" << "￥1299.0" << "none" << "none";
        // A leading sign or a trailing unit such as 元 makes the text no amount. The text itself is
        // still kept, as "-3" shows.
        QTest::newRow("signs and units") << json("{'price':'-3','marketprice':'+7','taxprice':'59.9元'}") << "-3"
                                         << "none" << "none" << "none" << "none";
        // A flag is no amount: its text would be "1".
        QTest::newRow("flags") << json("{'price':true,'marketprice':false}") << "" << "none" << "none" << "none"
                               << "none";
        // The number's text is kept digit for digit, while its amount rounds to ￥0.30 and ￥0.3.
        QTest::newRow("float-unfriendly number") << json("{'price':0.30000000000000004}") << "0.30000000000000004"
                                                 << "￥0.30" << "￥0.3" << "none" << "none";
    }

    void skuPrices()
    {
        QFETCH(QJsonValue, sku);
        const SkuModel model = SkuModel::fromJson(sku.toObject());
        QTEST(model.price(), "priceText");
        QTEST(amount(model.priceAmount(), 2), "price2");
        QTEST(amount(model.priceAmount(), 1), "price1");
        QTEST(amount(model.marketpriceAmount(), 2), "market2");
        QTEST(amount(model.taxpriceAmount(), 2), "tax2");
    }

    // The ids a SKU carries are matched as text, in either slot; an empty id matches nothing.
    void skuCarries_data()
    {
        QTest::addColumn<QJsonValue>("sku");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("carries");

        // carries() matches the id as text against attr_id1 or attr_id2, so either slot counts.
        QTest::newRow("first slot") << json("{'attr_id1':'v1','attr_id2':'v3'}") << "v1" << true;
        QTest::newRow("second slot") << json("{'attr_id1':'v1','attr_id2':'v3'}") << "v3" << true;
        QTest::newRow("other") << json("{'attr_id1':'v1','attr_id2':'v3'}") << "v2" << false;
        // Numeric ids 41 and 42 are compared as text, so "42" matches the second slot.
        QTest::newRow("numbers as ids") << json("{'attr_id1':41,'attr_id2':42}") << "42" << true;
        // attr_id2 is missing here, so its slot is empty, yet the empty id still does not match.
        QTest::newRow("empty id, empty slot") << json("{'attr_id1':'v1'}") << "" << false;
    }

    void skuCarries()
    {
        QFETCH(QJsonValue, sku);
        QFETCH(QString, id);
        QTEST(SkuModel::fromJson(sku.toObject()).carries(id), "carries");
    }
};

ZOV_TEST_MAIN(TestGoodsDetailModel)
#include "tst_GoodsDetailModel.moc"
