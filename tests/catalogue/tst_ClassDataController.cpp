/*
 * Tests ClassDataController: how its models read loose JSON, the full load that asks for the
 * level-one categories and then the first category's brands and places, how that load fails or
 * comes back empty, how switching categories is served from its cache or from new requests, and
 * how a tile opens a goods list. One fake shop server serves every test. Its brand and place
 * answers are built from the request's cid, so each stored entry names the category it was asked
 * for. Answers records each callback value: an invalid QVariant means ready, and any other value
 * is the text shown. Each test makes its own controller on routes and a request record reset by
 * init.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/ClassDataController.h"
#include "catalogue/GoodsListViewController.h"
#include "platform/ui/NavigationController.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace TestSupport;

namespace {

// Two level-one categories: "10" with two sub-categories, "20" without a "child" key.
QJsonValue levelOne()
{
    // Ids mix numbers and text on purpose. Sub-category 102 has a child of its own, which is never
    // read. Category 20 has no "child" key, so its entry starts with an empty sub-category
    // section.
    return json("[{'id':10,'name':'美妆','pic':'c/10.jpg','child':[{'id':'101','name':'面膜','pic':'c/101.jpg'},"
                "{'id':102,'name':'口红','pic':'c/102.jpg','child':[{'id':'1021'}]}]},"
                "{'id':'20','name':'母婴','pic':'c/20.jpg'}]");
}

// A brand list and a place list per category, the ids naming the category they belong to.
FakeReply brandsOf(const RecordedRequest &r)
{
    // Brand 1's category_id is cid+"-c" and brand 2's is the cid itself, so the tile tests can
    // tell a brand's own category from the shown one. Brand 2 also lacks both pictures.
    const QString cid = r.query.value("cid");
    return FakeReply::envelope(QJsonArray{
        QJsonObject{{"id", "1"}, {"category_id", cid + "-c"}, {"brand_id", cid + "-b1"}, {"brandname", "品牌一"},
                    {"brandpic", "b/x.jpg"}, {"pic", "b/1.jpg"}},
        QJsonObject{{"id", "2"}, {"category_id", cid}, {"brand_id", cid + "-b2"}, {"brandname", "品牌二"}}});
}

FakeReply placesOf(const RecordedRequest &r)
{
    // One place per category, with id cid+"-p1"; for example, cid "20" gives "20-p1".
    const QString cid = r.query.value("cid");
    return FakeReply::envelope(QJsonArray{QJsonObject{{"id", cid + "-p1"}, {"name", "日本"}, {"pic", "p/jp.png"}}});
}

QStringList ids(const QList<BrandModelPtr> &brands)
{
    // Brand ids in their stored order, for comparing whole brand lists in one line.
    QStringList result;
    for (const BrandModelPtr &b : brands)
        result << b->brand_id();
    return result;
}

// Records every answer a data controller gives.
struct Answers
{
    // Every answer in arrival order. The callback captures this, so the Answers object must
    // outlive any call the controller still has pending.
    QList<QVariant> got;
    BaseDataController::Callback callback()
    {
        return [this](const QVariant &answer) { got.append(answer); };
    }
    // The texts; an empty string stands for "ready".
    QStringList texts() const
    {
        // For example, got {QVariant(), "稍后再试"} gives {"", "稍后再试"}.
        QStringList result;
        for (const QVariant &a : got)
            result << (a.isValid() ? a.toString() : QString());
        return result;
    }
};

} // namespace

class TestClassDataController : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;

    // Loads the catalogue fully and waits for its answer.
    [[nodiscard]] bool fullLoad(ClassDataController &data, Answers &answers)
    {
        // Counting from the answers already held lets a second load on the same Answers wait for
        // its own answer, not an earlier one. The result is false if none arrives within waitMs.
        const int before = int(answers.got.size());
        data.requestClassDataWithCallback(answers.callback());
        return QTest::qWaitFor([&] { return answers.got.size() > before; }, TestSupport::waitMs);
    }

private slots:
    void initTestCase() { QVERIFY(serveShop(m_server)); }

    void init()
    {
        // Routes are set again before each test, so a delayed handler or a bad reply set by one
        // test does not reach the next. The fresh record makes request counts start from zero.
        m_server.setJson("/attr/category", levelOne());
        m_server.setHandler("/category/brand", brandsOf);
        m_server.setHandler("/category/place", placesOf);
        QVERIFY(freshRecord(m_server));
    }

    // ---- Models

    void modelsReadLooseJson_data()
    {
        QTest::addColumn<QJsonValue>("node");
        QTest::addColumn<QStringList>("expected"); // ID, name, pic, then the children's ids
        QTest::newRow("numbers as text") << json("{'id':7,'name':12,'pic':'a.jpg','child':[{'id':8}]}")
                                         << QStringList{"7", "12", "a.jpg", "8"};
        QTest::newRow("nulls") << json("{'id':null,'name':null,'pic':null,'child':null}") << QStringList{"", "", ""};
        QTest::newRow("missing") << json("{}") << QStringList{"", "", ""};
        // Each row checks ID, name and pic in that order, then the children's ids. Here true is
        // read as "1" for pic, and an object under "child" gives no children, so the list is three
        // long.
        QTest::newRow("wrong types") << json("{'id':{},'name':[],'pic':true,'child':{'id':1}}")
                                     << QStringList{"", "", "1"};
        // A child list given as JSON text is not parsed: it gives no children.
        QTest::newRow("child not a list") << json("{'id':'1','child':'[{}]'}") << QStringList{"1", "", ""};
        // Only object elements become children. 1, null, 'x' and [] are skipped, which leaves the
        // one with id "2".
        QTest::newRow("non-object children skipped") << json("{'id':'1','child':[1,null,'x',[],{'id':'2'}]}")
                                                     << QStringList{"1", "", "", "2"};
    }
    void modelsReadLooseJson()
    {
        QFETCH(QJsonValue, node);
        QFETCH(QStringList, expected);
        const ClassModelPtr model = ClassModel::fromJson(node.toObject());
        QStringList got{model->ID(), model->name(), model->pic()};
        for (const ClassModelPtr &c : model->child())
            got << c->ID();
        QCOMPARE(got, expected);
    }

    void childrenOfChildrenAreNotRead()
    {
        // Only one level is read: the grandchild "3" is dropped.
        const ClassModelPtr model = ClassModel::fromJson(json("{'child':[{'id':'2','child':[{'id':'3'}]}]}").toObject());
        QCOMPARE(model->child().size(), 1);
        QVERIFY(model->child().first()->child().isEmpty());
    }

    void brandAndPlaceFields()
    {
        // Numeric id and category_id come back as text, like the category models.
        const BrandModelPtr brand = BrandModel::fromJson(
            json("{'id':1,'category_id':22,'brand_id':'b3','brandname':'牌','brandpic':'x.jpg','pic':'y.jpg'}").toObject());
        QCOMPARE(QStringList({brand->ID(), brand->category_id(), brand->brand_id(), brand->brandname(),
                              brand->brandpic(), brand->pic()}),
                 QStringList({"1", "22", "b3", "牌", "x.jpg", "y.jpg"}));
        // A null name reads as an empty string, the same as a missing one.
        const PlaceModelPtr place = PlaceModel::fromJson(json("{'id':5,'name':null,'pic':'p.png'}").toObject());
        QCOMPARE(QStringList({place->ID(), place->name(), place->pic()}), QStringList({"5", "", "p.png"}));
    }

    // ---- The full load

    void fullLoadAsksForTheFirstCategory()
    {
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        // Exactly one answer, and it is the ready marker.
        QCOMPARE(answers.texts(), QStringList{QString()});

        QCOMPARE(m_server.requestCount("/attr/category"), 1);
        // The level-one list is asked for with no query. The next two checks show the chain moves
        // on to the first category, with numeric id 10 sent as "10".
        QVERIFY(m_server.lastRequest("/attr/category").query.isEmpty());
        QCOMPARE(m_server.requestCount("/category/brand"), 1);
        QCOMPARE(m_server.lastRequest("/category/brand").query, (QMap<QString, QString>{{"cid", "10"}}));
        QCOMPARE(m_server.requestCount("/category/place"), 1);
        QCOMPARE(m_server.lastRequest("/category/place").query, (QMap<QString, QString>{{"cid", "10"}}));

        QVERIFY(data.hasCategories());
        QCOMPARE(data.levelOneClassArray()->size(), 2);
        QCOMPARE(data.selectedClassID(), QString("10"));
        const ClassEntryPtr shown = data.selectedData();
        QVERIFY(shown);
        QCOMPARE(shown, data.entry("10")); // the cache's own entry, not a copy
        // Three sections: sub-categories, brands, places.
        QCOMPARE(shown->sectionCount(), 3);
        QCOMPARE(shown->child.size(), 2);
        QCOMPARE(ids(*shown->brands), (QStringList{"10-b1", "10-b2"}));
        QCOMPARE(shown->places->first()->ID(), QString("10-p1"));

        // The second category has only its (empty) sub-categories until it is shown.
        const ClassEntryPtr second = data.entry("20");
        QVERIFY(second);
        QCOMPARE(second->sectionCount(), 1);
        QVERIFY(second->child.isEmpty());
    }

    void fullLoadFailures_data()
    {
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasLevelOne");

        const QJsonValue null(QJsonValue::Null);
        for (const char *path : {"/attr/category", "/category/brand", "/category/place"}) {
            const bool levelOneOk = QString(path) != "/attr/category";
            const QByteArray p(path);
            // For each step of the chain: a refusal's text is passed on, and a refusal whose msg
            // is null or a number falls back to "数据加载失败". HTTP errors, non-JSON bodies, a missing
            // status and a dropped connection all give "网络或数据错误！". Level-one stays stored unless
            // the failing step is level-one itself.
            QTest::newRow(p + " refused") << path << FakeReply::envelope("分类已下架", "fail") << "分类已下架" << levelOneOk;
            QTest::newRow(p + " refused without text")
                << path << FakeReply::envelope(null, "error") << "数据加载失败" << levelOneOk;
            QTest::newRow(p + " refused with a number") << path << FakeReply::envelope(500, "fail") << "数据加载失败"
                                                        << levelOneOk;
            QTest::newRow(p + " HTTP 500") << path << FakeReply::json(QJsonObject{}, 500) << "网络或数据错误！"
                                           << levelOneOk;
            QTest::newRow(p + " not JSON") << path << FakeReply::text("<html>", "text/html") << "网络或数据错误！"
                                           << levelOneOk;
            QTest::newRow(p + " no status") << path << FakeReply::json(json("{'msg':[]}")) << "网络或数据错误！"
                                            << levelOneOk;
            QTest::newRow(p + " dropped") << path << FakeReply::dropped() << "网络或数据错误！" << levelOneOk;
        }
    }
    void fullLoadFailures()
    {
        QFETCH(QString, failingPath);
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(bool, hasLevelOne);
        m_server.setReply(failingPath, reply);
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(data.hasCategories(), hasLevelOne);
        // A failed step keeps what the earlier ones stored; nothing is shown on a first load.
        QVERIFY(!data.selectedData());
        // Entry 10 exists only when level-one succeeded, and then it still holds both of its
        // sub-categories.
        if (hasLevelOne)
            QCOMPARE(data.entry("10")->child.size(), 2);
        // The chain stops where it failed.
        QCOMPARE(m_server.requestCount("/category/place"), failingPath == "/category/place" ? 1 : 0);
    }

    void emptyCatalogue_data()
    {
        QTest::addColumn<QJsonValue>("msg");
        QTest::newRow("empty list") << json("[]");
        // Nodes whose id is missing, empty or null are dropped, so this list counts as empty as
        // well.
        QTest::newRow("only nodes without id") << json("[{'name':'x'},{'id':''},{'id':null}]");
    }
    void emptyCatalogue()
    {
        QFETCH(QJsonValue, msg);
        m_server.setJson("/attr/category", msg);
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        QVERIFY(roundTrip(m_server));
        // An empty catalogue answers "暂无数据" and not a failure. It keeps an empty, non-null list
        // and never asks for brands.
        QCOMPARE(answers.texts(), QStringList{"暂无数据"});
        QVERIFY(data.levelOneClassArray());
        QVERIFY(data.levelOneClassArray()->isEmpty());
        QVERIFY(!data.hasCategories());
        QCOMPARE(m_server.requestCount("/category/brand"), 0);
    }

    // An "ok" whose payload is no list is no empty answer: the load failed, and says so. So is
    // a level-one list that is null: there is no catalogue to show.
    void listsOfTheWrongKindFail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("msg");
        QTest::newRow("/attr/category null") << "/attr/category" << QJsonValue(QJsonValue::Null);
        for (const char *path : {"/attr/category", "/category/brand", "/category/place"}) {
            const QByteArray p(path);
            QTest::newRow(p + " an object") << path << json("{'list':[]}");
            QTest::newRow(p + " a text") << path << QJsonValue("[]");
            QTest::newRow(p + " a number") << path << QJsonValue(0);
        }
        QTest::newRow("status a number") << "/attr/category" << QJsonValue();
    }
    void listsOfTheWrongKindFail()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, msg);
        if (QTest::currentDataTag() == QByteArray("status a number"))
            m_server.setReply(path, FakeReply::json(QJsonObject{{"status", 1}, {"msg", "成功"}}));
        else
            m_server.setJson(path, msg);
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(answers.texts(), QStringList{"网络或数据错误！"});
        QVERIFY(!data.selectedData());
        // Only a failing level-one list clears hasCategories.
        QCOMPARE(data.hasCategories(), path != "/attr/category");
    }

    // A category without brands or places answers null, or nothing: its section is empty and
    // still there, so the places keep their index 2. A bad entry is left out, not the list.
    void brandsOrPlacesWithoutListGiveEmptySections_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("brands");
        QTest::addColumn<int>("places");
        // The envelope carries msg null. The next reply has no msg key at all.
        const FakeReply null = FakeReply::envelope(QJsonValue(QJsonValue::Null));
        const FakeReply missing = FakeReply::json(QJsonObject{{"status", "ok"}});
        QTest::newRow("brands null") << "/category/brand" << null << 0 << 1;
        QTest::newRow("brands missing") << "/category/brand" << missing << 0 << 1;
        QTest::newRow("places null") << "/category/place" << null << 2 << 0;
        QTest::newRow("places missing") << "/category/place" << missing << 2 << 0;
        // Of the six entries, only the two objects, b1 and b3, are kept; null, 'b2', 7 and [] are
        // skipped.
        QTest::newRow("a bad brand among good ones")
            << "/category/brand" << FakeReply::envelope(json("[{'brand_id':'b1'},null,'b2',7,[],{'brand_id':'b3'}]"))
            << 2 << 1;
    }
    void brandsOrPlacesWithoutListGiveEmptySections()
    {
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        m_server.setReply(path, reply);
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        QCOMPARE(answers.texts(), QStringList{QString()});
        const ClassEntryPtr shown = data.selectedData();
        QVERIFY(shown);
        QCOMPARE(shown->sectionCount(), 3);
        QTEST(int(shown->brands->size()), "brands");
        QTEST(int(shown->places->size()), "places");
        // Empty brands do not stop the chain: places are still asked for.
        QCOMPARE(m_server.requestCount("/category/place"), 1);

        // Complete: shown again from the cache, with nothing asked.
        QVERIFY(freshRecord(m_server));
        // A complete entry is answered at once: the texts are checked right after the call, with
        // no wait.
        data.clickLevelOneClassRequestBrandAndPlaceData("10", answers.callback());
        QCOMPARE(answers.texts(), (QStringList{QString(), QString()}));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount(), 1); // the marker alone
    }

    // ---- Showing another category

    void aCompleteCategoryIsServedFromTheCache()
    {
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        // Category 20 has no brands or places yet, so this sends both requests and gives a second
        // answer.
        data.clickLevelOneClassRequestBrandAndPlaceData("20", answers.callback());
        ZOV_TRY_COMPARE(answers.got.size(), 2);
        QCOMPARE(data.selectedClassID(), QString("20"));
        QCOMPARE(m_server.lastRequest("/category/brand").query.value("cid"), QString("20"));
        QVERIFY(freshRecord(m_server));

        // Answered before the call returns, with nothing sent.
        data.clickLevelOneClassRequestBrandAndPlaceData("10", answers.callback());
        QCOMPARE(answers.texts(), (QStringList{QString(), QString(), QString()}));
        QCOMPARE(data.selectedClassID(), QString("10"));
        QCOMPARE(data.selectedData(), data.entry("10"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount(), 1); // the marker alone
    }

    void aLateReplyForACategoryLeftIsKeptNotShown()
    {
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        // Category 20's places are delayed 300 ms so that the switch back happens while they are
        // still on their way.
        m_server.setHandler("/category/place", [](const RecordedRequest &r) { return placesOf(r).withDelay(300); });
        data.clickLevelOneClassRequestBrandAndPlaceData("20", answers.callback());
        QVERIFY(m_server.waitForRequest("/category/place"));
        // Back to the first category while the second's places are on their way.
        data.clickLevelOneClassRequestBrandAndPlaceData("10", answers.callback());
        // Category 10 is complete, so it answers at once, before the late places arrive.
        QCOMPARE(answers.got.size(), 2);
        QVERIFY(m_server.waitForAnswer("/category/place", 1));
        // The late reply still completes entry 20 even though it is no longer selected.
        QVERIFY(QTest::qWaitFor([&] { return data.entry("20")->complete(); }, TestSupport::waitMs));
        QCOMPARE(answers.got.size(), 2); // no answer about the category left
        QCOMPARE(data.selectedClassID(), QString("10"));
        QCOMPARE(data.selectedData(), data.entry("10"));
        // The kept entry serves the next visit.
        QVERIFY(freshRecord(m_server));
        data.clickLevelOneClassRequestBrandAndPlaceData("20", answers.callback());
        // A third answer, given at once from the cache.
        QCOMPARE(answers.got.size(), 3);
        QCOMPARE(data.selectedData()->places->first()->ID(), QString("20-p1"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount(), 1);
    }

    void tappingAgainWhileARequestRunsNeverDoublesSections()
    {
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        // With brands delayed 200 ms, the taps 20, 10, 20 all land before the first brand reply.
        // Three answers come back, but only one brand request goes out for 20, and its reply is
        // stored once.
        m_server.setHandler("/category/brand", [](const RecordedRequest &r) { return brandsOf(r).withDelay(200); });
        data.clickLevelOneClassRequestBrandAndPlaceData("20", answers.callback());
        data.clickLevelOneClassRequestBrandAndPlaceData("10", answers.callback());
        data.clickLevelOneClassRequestBrandAndPlaceData("20", answers.callback());
        ZOV_TRY_COMPARE(answers.got.size(), 3);
        QCOMPARE(answers.texts().last(), QString());
        QCOMPARE(data.selectedClassID(), QString("20"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/category/brand"), 2); // the full load's and one for "20"
        QCOMPARE(m_server.requestCount("/category/place"), 2);
        QCOMPARE(data.selectedData()->sectionCount(), 3);
        QCOMPARE(ids(*data.selectedData()->brands), (QStringList{"20-b1", "20-b2"}));
    }

    void failedPlacesAreAskedAgainOnTheNextVisit()
    {
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        // Only the next places request is refused; later ones get placesOf again.
        m_server.enqueueReply("/category/place", FakeReply::envelope("稍后再试", "fail"));
        data.clickLevelOneClassRequestBrandAndPlaceData("20", answers.callback());
        ZOV_TRY_COMPARE(answers.got.size(), 2);
        QCOMPARE(answers.texts().last(), QString("稍后再试"));
        QCOMPARE(data.selectedClassID(), QString("10")); // the grid keeps what it showed
        // Entry 20 keeps the sections that loaded, sub-categories and brands, so it has two
        // sections rather than three.
        QCOMPARE(data.entry("20")->sectionCount(), 2);

        QVERIFY(freshRecord(m_server));
        data.clickLevelOneClassRequestBrandAndPlaceData("20", answers.callback());
        ZOV_TRY_COMPARE(answers.got.size(), 3);
        QCOMPARE(answers.texts().last(), QString());
        // On the next visit only the missing places are asked for.
        QCOMPARE(m_server.requestCount("/category/brand"), 0); // the brands were kept
        QCOMPARE(m_server.requestCount("/category/place"), 1);
        QCOMPARE(data.selectedData()->sectionCount(), 3);
    }

    void aNewFullLoadDropsTheOldOnesReplies()
    {
        ClassDataController data;
        Answers answers;
        // The first load's level-one reply is held back 300 ms and names a category, 99, that the
        // second load does not have.
        m_server.enqueueReply("/attr/category", FakeReply::envelope(json("[{'id':'99'}]")).withDelay(300));
        data.requestClassDataWithCallback(answers.callback());
        QVERIFY(m_server.waitForRequest("/attr/category"));
        QVERIFY(fullLoad(data, answers));
        QVERIFY(m_server.waitForAnswer("/attr/category", 2));
        QVERIFY(roundTrip(m_server));
        // A single ready answer: the first load's reply arrives late and is neither answered nor
        // stored, so entry 99 never exists.
        QCOMPARE(answers.texts(), QStringList{QString()});
        QCOMPARE(data.levelOneClassArray()->first()->ID(), QString("10"));
        QVERIFY(!data.entry("99"));
    }

    // ---- Tiles

    void tilesOpenTheirGoodsLists_data()
    {
        QTest::addColumn<QString>("shownCategory");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("keys"); // categoryID, brandID, placeID
        // Section 0 item 1 is sub-category 102, which opens with type 6. Brands open with 7 and
        // places with 8. A brand's category is its own category_id when that is set ("10-c");
        // otherwise it is the shown category ("20").
        QTest::newRow("sub-category") << "10" << 0 << 1 << 6 << QStringList{"102", "", ""};
        QTest::newRow("brand with its own category") << "10" << 1 << 0 << 7 << QStringList{"10-c", "10-b1", ""};
        QTest::newRow("brand in the category") << "20" << 1 << 1 << 7 << QStringList{"20", "20-b2", ""};
        QTest::newRow("place in the category shown") << "20" << 2 << 0 << 8 << QStringList{"20", "", "20-p1"};
    }
    void tilesOpenTheirGoodsLists()
    {
        QFETCH(QString, shownCategory);
        QFETCH(int, section);
        QFETCH(int, item);
        QFETCH(int, type);
        QFETCH(QStringList, keys);
        ScreenFixture screens;
        screens.open();
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        data.clickLevelOneClassRequestBrandAndPlaceData(shownCategory, answers.callback());
        // Category 20 needs its own brands and places first, so this waits until it becomes the
        // selection.
        ZOV_TRY_COMPARE(data.selectedClassID(), shownCategory);

        data.goToGoodsListViewController(screens.root(), IndexPath(section, item));
        // Finishing the transition lets the pushed list become topViewController.
        screens.nav()->finishTransition();
        auto *list = qobject_cast<GoodsListViewController *>(screens.nav()->topViewController());
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::sourceTypeFromNumber(type));
        QCOMPARE(QStringList({list->categoryID(), list->brandID(), list->placeID()}), keys);
    }

    void aTileWithoutItsIdsOpensNothing_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QJsonValue>("tile");
        QTest::newRow("sub-category without id") << 0 << json("{'name':'x'}");
        QTest::newRow("brand without brand_id") << 1 << json("{'category_id':'5','brand_id':''}");
        QTest::newRow("brand without category_id") << 1 << json("{'category_id':null,'brand_id':'b'}");
        // A place id of blank spaces counts as missing.
        QTest::newRow("place without id") << 2 << json("{'id':'  '}");
    }
    void aTileWithoutItsIdsOpensNothing()
    {
        QFETCH(int, section);
        QFETCH(QJsonValue, tile);
        const QJsonArray one{tile};
        // The one bad tile goes only into the section under test; the other sections answer empty
        // lists.
        m_server.setJson("/attr/category", QJsonArray{QJsonObject{{"id", "10"}, {"child", section == 0 ? one : QJsonArray{}}}});
        m_server.setJson("/category/brand", section == 1 ? one : QJsonArray{});
        m_server.setJson("/category/place", section == 2 ? one : QJsonArray{});
        ScreenFixture screens;
        screens.open();
        ClassDataController data;
        Answers answers;
        QVERIFY(fullLoad(data, answers));
        QVERIFY(freshRecord(m_server));
        data.goToGoodsListViewController(screens.root(), IndexPath(section, 0));
        // Nothing was pushed: the stack still holds only the root, and a toast explains why.
        QCOMPARE(screens.nav()->viewControllers().size(), 1);
        QCOMPARE(toastText(screens.root()), QString("暂无相关商品"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount(), 1); // the marker alone: no list asked for
    }
};

ZOV_TEST_MAIN(TestClassDataController)
#include "tst_ClassDataController.moc"
