// The home's models read from loose replies: the share fields, the id of a module item, the
// module lists, the nested goods pages and the flash sale.
#include "home/RecommendModel.h"
#include "support/JsonFixture.h"
#include "support/TestMain.h"

using TestSupport::json;

// Each _data slot adds rows whose columns the slot of the same name reads with QFETCH. The fixture
// JSON texts are written with single quotes and passed to json().
class TestRecommendModels : public QObject
{
    Q_OBJECT
private slots:
    void shareFields_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("isshare");
        QTest::newRow("number 1") << "{'isshare':1,'sharetitle':'T'}" << 1;
        QTest::newRow("text 1") << "{'isshare':'1','sharetitle':'T'}" << 1;
        // Blanks around the text do not stop it counting as 1.
        QTest::newRow("text with blanks") << "{'isshare':' 1 ','sharetitle':'T'}" << 1;
        QTest::newRow("zero") << "{'isshare':0,'sharetitle':'T'}" << 0;
        // A flag other than 1 keeps its number, so isshare reads 2 here. Whether sharing is
        // offered is decided against exactly 1, not by folding the flag.
        QTest::newRow("two") << "{'isshare':2,'sharetitle':'T'}" << 2;
        // These last four rows show that a missing, null, wordy or object flag all read as 0
        // rather than failing.
        QTest::newRow("missing") << "{'sharetitle':'T'}" << 0;
        QTest::newRow("null") << "{'isshare':null,'sharetitle':'T'}" << 0;
        QTest::newRow("word") << "{'isshare':'yes','sharetitle':'T'}" << 0;
        QTest::newRow("object") << "{'isshare':{'a':1},'sharetitle':'T'}" << 0;
    }
    // Both share sources read the flag the same way; only exactly 1 offers sharing.
    void shareFields()
    {
        QFETCH(QString, item);
        QFETCH(int, isshare);
        const QJsonObject object = json(item).toObject();
        const ZOVShareSource module = RecommendModuleModel::fromJson(object)->shareSource();
        const ZOVShareSource banner = CirclepicModel::fromJson(object)->shareSource();
        QCOMPARE(module.isshare, isshare);
        // This needs operator== on ZOVShareSource. It checks that the module and banner readers
        // agree on every share field, not only on isshare.
        QCOMPARE(banner, module);
        QCOMPARE(module.sharetitle, QStringLiteral("T"));
    }

    void shareSourceCarriesEveryField()
    {
        // Every share field is set, beside an unrelated 'extra' key. The numeric id 7 and cid 3
        // come back as the strings "7" and "3".
        const auto banner = CirclepicModel::fromJson(
            json("{'id':7,'pic':'/b.jpg','type':'activity','param':'/act/1','cid':3,'isshare':'1','sharetitle':'春季',"
                 "'sharebody':'包邮','sharepic':'/s.jpg','sharelink':'http://m.example/act/1','extra':[1,2]}")
                .toObject());
        QCOMPARE(banner->ID(), QStringLiteral("7"));
        QCOMPARE(banner->cid(), QStringLiteral("3"));
        QCOMPARE(banner->type(), QStringLiteral("activity"));
        const ZOVShareSource share = banner->shareSource();
        QCOMPARE(share.isshare, 1);
        QCOMPARE(share.sharetitle, QStringLiteral("春季"));
        QCOMPARE(share.sharebody, QStringLiteral("包邮"));
        QCOMPARE(share.sharepic, QStringLiteral("/s.jpg"));
        QCOMPARE(share.sharelink, QStringLiteral("http://m.example/act/1"));
    }

    // The value is either comma-separated text or a lone number. Rows that end with "" expect no
    // id.
    void paramsId_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("id");
        QTest::newRow("first") << QJsonValue("12,0,0") << "12";
        // Scanning from the end, "0" is skipped, so "3,45,0" gives "45" even though "3" is not
        // zero.
        QTest::newRow("middle") << QJsonValue("3,45,0") << "45";
        QTest::newRow("last") << QJsonValue("3,45") << "45";
        QTest::newRow("all zero") << QJsonValue("0,0") << "";
        // A lone number is read as its text, and the number 0 gives "" like "0,0" does.
        QTest::newRow("one number") << QJsonValue(12) << "12";
        QTest::newRow("zero number") << QJsonValue(0) << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("array") << QJsonValue(QJsonArray{1, 2}) << "";
        // The test against zero is textual, so "00" is not "0" and is returned as it stands.
        QTest::newRow("not a zero") << QJsonValue("7,00") << "00";
    }
    // A module item's goods or category id: the last component that is not "0".
    void paramsId()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, id);
        // Only params_value changes from row to row; params_type stays 'cate'.
        QJsonObject object{{"params_type", "cate"}};
        object.insert("params_value", value);
        QCOMPARE(RecommendModuleModel::fromJson(object)->paramsId(), id);
    }

    void homePayload()
    {
        // Every section is deliberately malformed in some way. Non-object entries such as 'junk',
        // null and 7 are dropped from lists. Sections that are null, an object or text read as
        // empty lists. Numbers become text where a string is expected.
        const auto model = RecommendModel::fromJson(json(
            "{'banner':[{'id':1,'pic':'/b1.jpg','type':'goods','param':'1024'},'junk',null,{'id':2}],"
            "'cate':[{'id':'1','pic':'/c.png','params_type':'cate','params_value':'3,45,0'}],"
            "'h5':[{'pic':'/h5/module'}],'quality':null,'hot':{'id':1},'activity':'none','country':[],"
            "'market':[{'pic':'/m.jpg'},{'pic':12}],'brand':[{'id':70,'pic':'/brand.jpg','param':70,'cid':'3'}],"
            "'recommend':{'records':'45','pages':'3','page':1,'list':[{'id':1024,'price':'59.00'},7]},"
            "'crazy':{'total':'12','list':[{'productid':88,'endtime':1700086400,'label':null,"
            "'product':[{'id':'2001','price':89.9}]}]},'unknown':{'x':1}}"));
        // {'id':2} is kept even though it has no other fields; only the two non-objects are
        // dropped.
        QCOMPARE(model->banner().size(), 2);
        QCOMPARE(model->banner().at(0)->param(), QStringLiteral("1024"));
        QCOMPARE(model->cate().size(), 1);
        QCOMPARE(model->cate().at(0)->paramsId(), QStringLiteral("45"));
        QCOMPARE(model->h5().at(0)->pic(), QStringLiteral("/h5/module"));
        QVERIFY(model->quality().isEmpty());
        QVERIFY(model->hot().isEmpty());
        QVERIFY(model->activity().isEmpty());
        QVERIFY(model->country().isEmpty());
        QCOMPARE(model->market().size(), 2);
        // A numeric pic 12 is kept as the text "12", not dropped.
        QCOMPARE(model->market().at(1)->pic(), QStringLiteral("12"));
        QCOMPARE(model->brand().at(0)->param(), QStringLiteral("70"));
        QCOMPARE(model->brand().at(0)->cid(), QStringLiteral("3"));

        QVERIFY(model->recommend());
        // pages arrives as the text '3' and is read as the int 3. records stays text, so '45'
        // becomes "45".
        QCOMPARE(model->recommend()->pages(), 3);
        QCOMPARE(model->recommend()->page(), 1);
        QCOMPARE(model->recommend()->records(), QStringLiteral("45"));
        QCOMPARE(model->recommend()->list().size(), 1);
        // price is text here and formats back to "59.00" at two places.
        QCOMPARE(model->recommend()->list().at(0)->price()->format(2), QStringLiteral("59.00"));

        QVERIFY(model->crazy());
        // crazy.total arrives as the text '12' and is read as the int 12.
        QCOMPARE(model->crazy()->total(), 12);
        QCOMPARE(model->crazy()->list().size(), 1);
        const CrazyDetailRecommendModelPtr session = model->crazy()->list().at(0);
        QCOMPARE(session->productid(), QStringLiteral("88"));
        QCOMPARE(session->endtime(), QStringLiteral("1700086400"));
        // A null label compares equal to an empty QString.
        QCOMPARE(session->label(), QString());
        QCOMPARE(session->product().at(0)->ID(), QStringLiteral("2001"));
    }

    void missingParts_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::newRow("no crazy, empty h5") << json("{'h5':[],'banner':[]}");
        QTest::newRow("crazy and recommend not objects") << json("{'crazy':[1],'recommend':'page'}");
        QTest::newRow("crazy null") << json("{'crazy':null,'recommend':null}");
        QTest::newRow("payload a list") << json("[1,2]");
        QTest::newRow("payload text") << QJsonValue("系统繁忙");
        QTest::newRow("payload null") << QJsonValue(QJsonValue::Null);
    }
    // What is not sent is empty or absent, whatever came in its place.
    void missingParts()
    {
        QFETCH(QJsonValue, msg);
        // fromJson takes the whole QJsonValue, so a list, a text or a null payload still has to
        // yield a model.
        const auto model = RecommendModel::fromJson(msg);
        // No input should give a null model; the missing parts are then checked as absent or
        // empty.
        QVERIFY(model);
        QVERIFY(!model->crazy());
        QVERIFY(!model->recommend());
        QVERIFY(model->h5().isEmpty());
        QVERIFY(model->banner().isEmpty());
        QVERIFY(model->brand().isEmpty());
    }

    void recommendPage()
    {
        // Every field's type is swapped from homePayload's. records is a number, page and pages
        // are text, and paging is a number read back as text.
        const auto page = GiveYouRecommendModel::fromJson(
            json("{'records':45,'pages':'3','page':'2','paging':15,'list':[{'id':1030,'pushpic':null,'isdiscount':'1',"
                 "'price':120.5,'marketprice':'150'},null,'x']}")
                .toObject());
        QCOMPARE(page->pages(), 3);
        QCOMPARE(page->page(), 2);
        QCOMPARE(page->paging(), QStringLiteral("15"));
        // Of the three list entries, null and 'x' are dropped.
        QCOMPARE(page->list().size(), 1);
        QCOMPARE(page->list().at(0)->pushpic(), QString());
        QCOMPARE(page->list().at(0)->isdiscount(), 1);
        // A text marketprice '150' formats to "150.00".
        QCOMPARE(page->list().at(0)->marketprice()->format(2), QStringLiteral("150.00"));
    }
};

// The test class has Q_OBJECT in this .cpp. Its moc output is therefore included below, so the
// private slots become test functions.
ZOV_TEST_MAIN(TestRecommendModels)
#include "tst_RecommendModels.moc"
