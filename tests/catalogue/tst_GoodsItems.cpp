#include "support/JsonFixture.h"
#include "support/TestMain.h"

#include "catalogue/GoodsItems.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
using TestSupport::json;

QStringList idsOf(const GoodsItems &items)
{
    QStringList ids;
    for (const NewGoodsDetailModelPtr &item : items)
        ids << (item ? item->ID() : QStringLiteral("<null>"));
    return ids;
}

// The items of a reply whose "list" is `list`, written as in a reply.
GoodsItems itemsOf(const QString &list)
{
    return GoodsItems::fromJson(json("{'list':" + list + "}").toObject().value("list"));
}

// A reply's "list" of `count` goods with ids "item-<n>"; the elements at the positions of `odd`
// are replaced by those values.
QJsonArray largeList(int count, const QMap<int, QJsonValue> &odd)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        if (odd.contains(i)) {
            list.append(odd.value(i));
            continue;
        }
        const QString id = QStringLiteral("item-%1").arg(i);
        list.append(QJsonObject{{"id", id}, {"name", "商品 " + id}, {"price", "12.50"}, {"stocknum", i % 7}});
    }
    return list;
}
} // namespace

class TestGoodsItems : public QObject
{
    Q_OBJECT
private slots:
    // Built on the first read and kept: a tile that shows the item again gets the same model, and
    // so does the list holding a copy of the page.
    void anItemReadTwiceIsTheSameModel()
    {
        const GoodsItems items = itemsOf("[{'id':'a','price':'12.50','stocknum':3},"
                                         "{'id':'b','isdiscount':1,'stocknum':0}]");
        const NewGoodsDetailModelPtr first = items.value(1);
        QVERIFY(first);
        QCOMPARE(first->ID(), QStringLiteral("b"));
        QCOMPARE(first->isdiscount(), 1);
        QCOMPARE(first->stocknum(), 0);
        QCOMPARE(items.value(1).get(), first.get());

        const GoodsItems copy = items;
        QCOMPARE(copy.value(1).get(), first.get());
        GoodsItems appended;
        appended.append(items);
        QCOMPARE(appended.value(1).get(), first.get());
        const QList<NewGoodsDetailModelPtr> all = items.toList();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(1).get(), first.get());
        // Built only through the list: the first item is the same on a later read too.
        QCOMPARE(items.value(0).get(), all.at(0).get());
        QCOMPARE(all.at(0)->price()->format(2), QStringLiteral("12.50"));
    }

    // Only object elements are items, in their order; anything else is skipped and a list that is
    // not an array has none.
    void whatCountsAsAnItem_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty array") << "[]" << QStringList();
        QTest::newRow("null") << "null" << QStringList();
        QTest::newRow("an object, not a list") << "{'id':'a'}" << QStringList();
        QTest::newRow("text") << "'[{}]'" << QStringList();
        QTest::newRow("no objects at all") << "[1,'x',null,[],true]" << QStringList();
        QTest::newRow("mixed") << "[1,{'id':'a'},'x',null,[{'id':'in'}],{'id':'b'},true,{}]"
                               << QStringList{"a", "b", ""};
    }
    void whatCountsAsAnItem()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, ids);
        const GoodsItems items = itemsOf(list);
        QCOMPARE(items.size(), ids.size());
        QCOMPARE(items.isEmpty(), ids.isEmpty());
        QCOMPARE(idsOf(items), ids);
        QVERIFY(!items.value(-1));
        QVERIFY(!items.value(items.size()));
    }

    // Pages appended one after another read as one list, across the pages' edges, empty pages
    // included; clearing leaves nothing.
    void pagesInReplyOrder()
    {
        GoodsItems items;
        items.append(itemsOf("[{'id':'1a'},{'id':'1b'}]"));
        items.append(itemsOf("[]"));
        items.append(itemsOf("'not a list'"));
        items.append(itemsOf("[{'id':'3a'},7,{'id':'3b'},{'id':'3c'}]"));
        items.append(itemsOf("[{'id':'4a'}]"));
        QCOMPARE(items.size(), 6);
        QCOMPARE(idsOf(items), (QStringList{"1a", "1b", "3a", "3b", "3c", "4a"}));
        // Read out of order, each index still finds its own item.
        QCOMPARE(items.value(5)->ID(), QStringLiteral("4a"));
        QCOMPARE(items.value(2)->ID(), QStringLiteral("3a"));
        QCOMPARE(items.value(1)->ID(), QStringLiteral("1b"));
        QVERIFY(!items.value(6));

        items.clear();
        QVERIFY(items.isEmpty());
        QVERIFY(!items.value(0));
        QCOMPARE(idsOf(items), QStringList());
    }

    // A broken element far down a large reply neither shifts nor breaks the items before it; it is
    // read when its turn comes, as an item with nothing usable in it.
    void aMalformedItemDeepInALargeReply()
    {
        const QJsonObject wrongTypes{{"id", QJsonArray{1}}, {"name", 7}, {"price", QJsonObject{{"a", 1}}},
                                     {"stocknum", "many"}, {"isdiscount", QJsonValue()}};
        const QJsonArray list = largeList(10000, {{9000, "oops"}, {9001, QJsonValue()}, {9500, wrongTypes}});
        const GoodsItems items = GoodsItems::fromJson(list);
        QCOMPARE(items.size(), 9998);
        for (int i = 0; i < 8; ++i) {
            const NewGoodsDetailModelPtr item = items.value(i);
            QVERIFY(item);
            QCOMPARE(item->ID(), QStringLiteral("item-%1").arg(i));
            QCOMPARE(item->name(), QStringLiteral("商品 item-%1").arg(i));
            QCOMPARE(item->price()->format(2), QStringLiteral("12.50"));
            QCOMPARE(item->stocknum(), i % 7);
        }
        // After the two skipped elements the items move up by two.
        QCOMPARE(items.value(8999)->ID(), QStringLiteral("item-8999"));
        QCOMPARE(items.value(9000)->ID(), QStringLiteral("item-9002"));
        const NewGoodsDetailModelPtr broken = items.value(9498);
        QVERIFY(broken);
        QCOMPARE(broken->ID(), QString());
        QCOMPARE(broken->name(), QStringLiteral("7"));
        QVERIFY(!broken->price());
        QCOMPARE(broken->stocknum(), 0);
        QCOMPARE(broken->isdiscount(), 0);
        QCOMPARE(items.value(9997)->ID(), QStringLiteral("item-9999"));
    }
};

ZOV_TEST_MAIN(TestGoodsItems)
#include "tst_GoodsItems.moc"
