/*
 * Tests CartDataController against a fake shop server. Each test gives the server canned JSON or
 * replies on the cart, update, delete, invoice and tip paths. It then drives the controller
 * through its load, selection, count-change, delete and settle calls, and checks the selection,
 * exact Money totals, the badge count in Config and the requests the server received. The load
 * helper turns the controller's callback into a blocking call, and sumsAgree recounts totals and
 * boxes from the line texts to check the controller's running sums. The last tests cover
 * ConfirmInvoiceModel parsing and how InvoiceConfirmation::send turns a refused confirmation into
 * a pushed screen, an alert or a toast.
 */
#include "support/FakeShopServer.h"
#include "support/HeldReplies.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "cart/CartDataController.h"
#include "cart/ConfirmInvoiceModel.h"
#include "core/Config.h"
#include "core/InvoiceConfirmation.h"
#include "core/Money.h"
#include "core/Quantity.h"
#include "support/PendingScreen.h"
#include "platform/ui/AlertView.h"

#include <QJsonArray>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {
using TestSupport::json;
using Outcome = CartDataController::Outcome;

// Two groups, each with a line of 10.00 × 1 and one of 2.50 × 3.
QJsonValue twoGroups(const QString &extraLine = {})
{
    // The %1 slot sits just after line D inside the second group's list, so an extraLine must
    // begin with a comma; the default empty text leaves two lines per group. Prices and counts
    // come both as text and as JSON numbers, and only A and B carry isdiscount.
    return json(QStringLiteral("[{'key':'bonded','name':'保税仓','list':["
                               "{'id':'A','price':'10.00','num':'1','isdiscount':1},"
                               "{'id':'B','price':'2.50','num':'3','isdiscount':0}]},"
                               "{'key':'paid','name':'完税','list':["
                               "{'id':'C','price':10,'num':1},{'id':'D','price':'2.5','num':'3'}%1]}]")
                    .arg(extraLine));
}

// Renders selectGoods() as one string: ids in a group joined by commas, groups joined by '|'. Two
// groups with nothing selected read "|", and a single group has no bar at all.
QString selection(const CartDataController &cart)
{
    QStringList groups;
    // Keeps the order selectGoods() gives, so tests that care about selection order can compare it
    // directly.
    for (const QStringList &ids : cart.selectGoods())
        groups << ids.join(QLatin1Char(','));
    return groups.join(QLatin1Char('|'));
}
} // namespace

// The cart's copy of the server's cart: its selection rule across loads, exact totals, the badge
// count, and the requests it sends.
class TestCartDataController : public QObject
{
    Q_OBJECT
private slots:
    // The fake server is started once for the whole class, and every test function shares
    // m_server.
    void initTestCase() { QVERIFY(TestSupport::serveShop(m_server)); }
    // Runs before each test function; if freshRecord fails, that test stops before it sends
    // anything.
    void init() { QVERIFY(TestSupport::freshRecord(m_server)); }

    // The first load selects every readable line: 35.00 is 10.00 + 2.50 × 3 + 10 + 2.5 × 3, and
    // the badge 8 is the sum of the counts 1 + 3 + 1 + 3.
    void firstLoadSelectsEverything()
    {
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        QCOMPARE(load(cart).kind, Outcome::Success);
        QCOMPARE(selection(cart), QStringLiteral("A,B|C,D"));
        QCOMPARE(cart.totalPrices().format(2), QStringLiteral("35.00"));
        // The badge is read from Config::currentConfig(), not from the controller, so this checks
        // what the load wrote there.
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 8);
        QVERIFY(cart.allSelected());
    }

    void laterLoadsCarrySelectionBySkuId()
    {
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        load(cart);
        // Clearing B takes 2.50 × 3 = 7.50 off 35.00, leaving 27.50, and group 0 no longer counts
        // as fully selected.
        cart.addorDeleteSelectedProduct(0, 1, false); // B cleared
        QCOMPARE(cart.totalPrices().format(2), QStringLiteral("27.50"));
        QVERIFY(!cart.sectionSelected(0));

        // C's quantity went to 3 and a new line E arrived meanwhile.
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'bonded','name':'a','list':[{'id':'A','price':'10.00','num':'1'},"
                              "{'id':'B','price':'2.50','num':'3'}]},{'key':'paid','name':'b','list':["
                              "{'id':'C','price':'10','num':'3'},{'id':'D','price':'2.5','num':'3'},"
                              "{'id':'E','price':'1','num':'1'}]}]"));
        // After this load the selection follows the ids. A, C and D keep theirs, B stays cleared,
        // and the new E is not selected, since only a first load selects everything. 47.50 is A 10
        // + C 10 × 3 + D 7.50. The badge 11 still counts the unselected B and E: 1 + 3 + 3 + 3 +
        // 1.
        load(cart);
        QCOMPARE(selection(cart), QStringLiteral("A|C,D"));
        QCOMPARE(cart.totalPrices().format(2), QStringLiteral("47.50"));
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 11);

        // Reselecting B adds exactly its amount back: no float drift.
        cart.addorDeleteSelectedProduct(0, 1, true);
        // Four decimals show the sum is exact: 47.50 + 7.50 gives 55.0000 with no binary fraction
        // left over.
        QCOMPARE(cart.totalPrices().format(4), QStringLiteral("55.0000"));
    }

    void failedLoadsChangeNothing_data()
    {
        // Each row is a reply that must fail a reload, with the Outcome kind and message it must
        // produce. Refusals echo the server's msg, and all transport failures share one message.
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // An "error" status with a text msg gives Refused, carrying that text as the message.
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("请先登录"), "error") << int(Outcome::Refused)
                                 << "请先登录";
        QTest::newRow("dropped") << FakeReply::dropped() << int(Outcome::TransportFailure) << "网络或数据错误！";
        QTest::newRow("not json") << FakeReply::text("<html>", "text/html") << int(Outcome::TransportFailure)
                                  << "网络或数据错误！";
        // An "ok" whose groups are something else than a list is no empty cart.
        QTest::newRow("ok, a text") << FakeReply::envelope(QStringLiteral("购物车是空的")) << int(Outcome::TransportFailure)
                                    << "网络或数据错误！";
        // A single group object in place of the list of groups is rejected, not read as a
        // one-group cart.
        QTest::newRow("ok, groups an object") << FakeReply::envelope(json("{'key':'k','list':[]}"))
                                              << int(Outcome::TransportFailure) << "网络或数据错误！";
        QTest::newRow("ok, a number") << FakeReply::envelope(QJsonValue(3)) << int(Outcome::TransportFailure)
                                      << "网络或数据错误！";
        // One group whose lines are an object instead of a list fails the whole load, unlike a
        // null or missing list (see the odd-replies rows).
        QTest::newRow("ok, a group's lines an object") << FakeReply::envelope(json("[{'key':'k','list':{'id':'X'}}]"))
                                                       << int(Outcome::TransportFailure) << "网络或数据错误！";
        // A "status" that is not text is no answer, whatever its "msg" says.
        QTest::newRow("status a number") << FakeReply::json(json("{'status':1,'msg':'成功'}"))
                                         << int(Outcome::TransportFailure) << "网络或数据错误！";
        // A refusal whose msg is null is still Refused, with the controller's own fallback text in
        // place of the server's.
        QTest::newRow("refused without text") << FakeReply::envelope(QJsonValue(), "error") << int(Outcome::Refused)
                                              << QStringLiteral("数据加载失败");
    }
    void failedLoadsChangeNothing()
    {
        QFETCH(FakeReply, reply);
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        load(cart);
        // Clearing every line first means any selection seen after the failed load would show the
        // cart had been rebuilt.
        cart.checkAllGoodsUpdateViewModel(false);
        m_server.setReply("/member/cart/indexnew", reply);
        const Outcome outcome = load(cart);
        QFETCH(int, kind);
        QCOMPARE(int(outcome.kind), kind);
        QFETCH(QString, message);
        QCOMPARE(outcome.message, message);
        // "|" and two groups show that the cart from the earlier good load is kept as it was.
        QCOMPARE(selection(cart), QStringLiteral("|"));
        QCOMPARE(cart.shoppingCartList().size(), 2);
    }

    void oddCartRepliesReadAsEmptyOrSkipped_data()
    {
        QTest::addColumn<QString>("msg");
        // groups is how many groups the reply leaves, count the badge it yields.
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "[]" << 0 << 0;
        // The shop's empty cart may come without its list.
        QTest::newRow("null") << "null" << 0 << 0;
        QTest::newRow("no msg") << "" << 0 << 0;
        // The stray number 7 is not a group, and the null line is skipped. X is kept with its
        // count 2 although its price is letters, so there is one group and the badge is 2.
        QTest::newRow("stray group and line") << "[7,{'key':'k','list':[null,{'id':'X','num':'2','price':'abc'}]}]" << 1 << 2;
        // A group with no list at all has no lines; the other groups are read.
        QTest::newRow("a group's list null") << "[{'key':'k','list':null},{'key':'p','list':[{'id':'X','num':'2','price':'1'}]}]" << 2 << 2;
        QTest::newRow("a group without its list") << "[{'key':'p','list':[{'id':'X','num':'3','price':'1'}]},{'key':'k'}]" << 2 << 3;
        // The count is beyond the readable range, so the line is kept but adds nothing to the
        // badge.
        QTest::newRow("huge quantity") << "[{'key':'k','list':[{'id':'X','num':'99999999999999','price':'1e9'}]}]" << 1
                                       << 0;
    }
    void oddCartRepliesReadAsEmptyOrSkipped()
    {
        QFETCH(QString, msg);
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        // A first good load makes the odd reply a later load. Any line it brings is new and stays
        // unselected, so there is no selection and a 0.00 total even when a readable line arrives.
        QCOMPARE(load(cart).kind, Outcome::Success);
        // msg is spliced in as raw JSON source; the empty row sends an envelope with no msg key at
        // all.
        const QString reply = msg.isEmpty() ? QStringLiteral("{\"status\":\"ok\"}")
                                            : QStringLiteral("{\"status\":\"ok\",\"msg\":%1}").arg(msg);
        m_server.setReply("/member/cart/indexnew",
                          FakeReply::text(QString(reply).replace('\'', '"').toUtf8(), "application/json"));
        QCOMPARE(load(cart).kind, Outcome::Success);
        QFETCH(int, groups);
        QFETCH(int, count);
        QCOMPARE(cart.shoppingCartList().size(), groups);
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), count);
        QVERIFY(!cart.hasSelection());
        QCOMPARE(cart.totalPrices().format(2), QStringLiteral("0.00"));
    }

    // Each line's price and count by the shop's rules. A line that cannot be read is kept in the
    // cart, so the member can see and remove it, but never selected or summed; its count adds to
    // the badge only when it can be read.
    void linesAreReadAsWrittenOrKeptOut_data()
    {
        // price and num hold JSON source text, so quoted rows are strings and bare rows are
        // numbers or null.
        QTest::addColumn<QString>("price"); // JSON
        QTest::addColumn<QString>("num");   // JSON
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("total"); // with the other line, 1.00 × 1
        QTest::addColumn<int>("badge");
        // 10.00 × 2 = 20.00 plus A's 1.00 gives 21.00; the badge is X's 2 plus A's 1.
        QTest::newRow("plain") << "'10.00'" << "'2'" << true << "21.00" << 3;
        QTest::newRow("numbers") << "10.5" << "3" << true << "32.50" << 4;
        // 9999 is the largest count read: 0.01 × 9999 = 99.99, plus 1.00, gives 100.99, and the
        // badge is 10000. One more, 10000, is unreadable.
        QTest::newRow("largest count") << "'0.01'" << "'9999'" << true << "100.99" << 10000;
        // A thousands separator is accepted: '1,299.00' reads as 1299.00, so the total is 1300.00.
        QTest::newRow("thousands separator") << "'1,299.00'" << "'1'" << true << "1300.00" << 2;
        QTest::newRow("currency text") << QStringLiteral("'59.9元'") << "'1'" << false << "1.00" << 2;
        // An exponent is refused even though the text parses as a number.
        QTest::newRow("exponent") << "'1e308'" << "'1'" << false << "1.00" << 2;
        QTest::newRow("letters price") << "'abc'" << "'1'" << false << "1.00" << 2;
        QTest::newRow("no price") << "null" << "'1'" << false << "1.00" << 2;
        // With an unreadable count only A's 1 reaches the badge. An unreadable price with a
        // readable count, as in the rows above, still gives 2.
        QTest::newRow("count too large") << "'10'" << "'99999999999'" << false << "1.00" << 1;
        QTest::newRow("count one past") << "'10'" << "'10000'" << false << "1.00" << 1;
        QTest::newRow("letters count") << "'10'" << "'abc'" << false << "1.00" << 1;
        QTest::newRow("count zero") << "'10'" << "'0'" << false << "1.00" << 1;
        QTest::newRow("count negative") << "'10'" << "'-2'" << false << "1.00" << 1;
        QTest::newRow("count with unit") << "'10'" << QStringLiteral("'2件'") << false << "1.00" << 1;
        // A JSON number with a fraction is refused as a count, while a whole JSON number such as 3
        // is read.
        QTest::newRow("count a fraction") << "'10'" << "2.5" << false << "1.00" << 1;
        QTest::newRow("no count") << "'10'" << "null" << false << "1.00" << 1;
    }
    void linesAreReadAsWrittenOrKeptOut()
    {
        QFETCH(QString, price);
        QFETCH(QString, num);
        QFETCH(bool, readable);
        QFETCH(QString, total);
        QFETCH(int, badge);
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew",
                         json(QStringLiteral("[{'key':'k','list':[{'id':'A','price':'1.00','num':'1'},"
                                             "{'id':'X','price':%1,'num':%2}]}]")
                                  .arg(price, num)));
        QCOMPARE(load(cart).kind, Outcome::Success);
        // The unreadable line is still listed as the group's second line.
        QCOMPARE(cart.shoppingCartList().at(0).list().size(), 2);
        QCOMPARE(cart.shoppingCartList().at(0).list().at(1).isReadable(), readable);
        const QString selected = readable ? QStringLiteral("A,X") : QStringLiteral("A");
        QCOMPARE(selection(cart), selected);
        QCOMPARE(cart.totalPrices().format(2), total);
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), badge);
        // allSelected and sectionSelected(0) hold even with X unselected: the boxes are judged
        // over readable lines only.
        QVERIFY(cart.allSelected());
        QVERIFY(cart.sectionSelected(0));

        // Neither select-all, nor the group's box, nor the line's own box selects it.
        cart.checkAllGoodsUpdateViewModel(false);
        cart.checkAllGoodsUpdateViewModel(true);
        cart.addorDeleteSelectedWithSection(0, true);
        cart.addorDeleteSelectedProduct(0, 1, true);
        QCOMPARE(selection(cart), selected);
        QCOMPARE(cart.totalPrices().format(2), total);
    }

    // A line's amount is read once, when its price or count is set, and follows every change of them.
    void lineAmountFollowsItsTexts_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("amount"); // empty: none
        // 0.10 × 3 must give exactly 0.30.
        QTest::newRow("both readable") << "0.10" << "3" << "0.30";
        QTest::newRow("count made unreadable") << "0.10" << "0" << "";
        QTest::newRow("price made unreadable") << "abc" << "3" << "";
        // 19.99 × 7 = 139.93, read again after the unreadable states of the rows above.
        QTest::newRow("read again") << "19.99" << "7" << "139.93";
    }
    void lineAmountFollowsItsTexts()
    {
        QFETCH(QString, price);
        QFETCH(QString, num);
        QFETCH(QString, amount);
        // The line starts as 1.00 × 2, so its amount is 2.00 before any setter runs.
        CartListModel line = CartListModel::fromJson(json("{'id':'A','price':'1.00','num':'2'}").toObject());
        QCOMPARE(line.amount().value_or(Money()).format(2), QStringLiteral("2.00"));
        // Price is set before count here, and the other way round below, so each setter must
        // refresh the amount, not only the one called last.
        line.setPrice(price);
        line.setNum(num);
        // An empty expected amount stands for std::nullopt, and isReadable must agree with having
        // an amount.
        QCOMPARE(line.amount() ? line.amount()->format(2) : QString(), amount);
        QCOMPARE(line.isReadable(), !amount.isEmpty());
        // Set the other way round, to the line's first texts: its first amount again.
        line.setNum(QStringLiteral("2"));
        line.setPrice(QStringLiteral("1.00"));
        QCOMPARE(line.amount().value_or(Money()).format(2), QStringLiteral("2.00"));
        // A default-constructed line has no price or count to read, so it has no amount.
        QCOMPARE(CartListModel().amount(), std::nullopt);
    }

    void selectionIsKeptPerGroupAndSku()
    {
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'bonded','list':[{'id':'S','price':'1','num':'1'},{'id':'T','price':'1','num':'1'}]},"
                              "{'key':'paid','list':[{'id':'S','price':'2','num':'1'}]}]"));
        load(cart);
        // Only the bonded S is cleared. The paid S shares the id but keeps its own selection.
        cart.addorDeleteSelectedProduct(0, 0, false); // S cleared in the bonded group only
        load(cart);
        // The total is T at 1 plus the paid S at 2, which gives 3.00.
        QCOMPARE(selection(cart), QStringLiteral("T|S"));
        QCOMPARE(cart.totalPrices().format(2), QStringLiteral("3.00"));

        // The groups come in another order: the selection follows each group's key.
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'paid','list':[{'id':'S','price':'2','num':'1'}]},"
                              "{'key':'bonded','list':[{'id':'S','price':'1','num':'1'},{'id':'T','price':'1','num':'1'}]}]"));
        // The groups now come paid first. Their indexes swap, but each selection moves with its
        // group key, giving "S|T" and still 3.00.
        load(cart);
        QCOMPARE(selection(cart), QStringLiteral("S|T"));
        QCOMPARE(cart.totalPrices().format(2), QStringLiteral("3.00"));
    }

    // Two loads overlap: whichever reply comes last, the cart is the newer reply's and only the
    // newer load completes.
    void onlyTheLatestLoadIsHeard_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::newRow("older answered first") << true;
        QTest::newRow("older answered last") << false;
    }
    void onlyTheLatestLoadIsHeard()
    {
        QFETCH(bool, olderFirst);
        // HeldReplies keeps both envelopes back until release picks one by index: 0 is the older
        // load's one-group cart, and 1 is the newer cart with an empty group and N at 2 × 2.
        HeldReplies held(m_server, "/member/cart/indexnew",
                         {FakeReply::envelope(json("[{'key':'old','list':[{'id':'O','price':'1','num':'1'}]}]")),
                          FakeReply::envelope(json("[{'key':'a','list':[]},{'key':'b','list':[{'id':'N','price':'2','num':'2'}]}]"))});
        CartDataController cart;
        QList<Outcome::Kind> completions;
        cart.getShoppingCatrProductsCallback([&](const Outcome &o) { completions << o.kind; });
        // Waiting for the first request before starting the second fixes which load is the older
        // one.
        QVERIFY(m_server.waitForRequest("/member/cart/indexnew"));
        cart.getShoppingCatrProductsCallback([&](const Outcome &o) { completions << o.kind; });
        // The second load must also reach the server before either answer is released, so both are
        // in flight together.
        QVERIFY(m_server.waitForRequest("/member/cart/indexnew", TestSupport::waitMs, 2));
        held.release(olderFirst ? 0 : 1);
        // Each answer is awaited before the next release, so the release order decides which reply
        // the controller receives first.
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 1));
        held.release(olderFirst ? 1 : 0);
        QVERIFY(m_server.waitForAnswer("/member/cart/indexnew", 2));
        QVERIFY(TestSupport::roundTrip(m_server));
        // One completion in either order. The superseded load's callback never runs, and its
        // reply, even when it arrives last, leaves the newer cart of two groups and badge 2 in
        // place.
        QCOMPARE(completions, QList<Outcome::Kind>{Outcome::Success});
        QVERIFY(!cart.isLoading());
        QCOMPARE(cart.shoppingCartList().size(), 2);
        QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 2);
    }

    // The total, the select-all box and the groups' boxes follow every change as running sums;
    // after each step they must equal what a full count of the lines gives. Steps: "line S R on",
    // "group S off", "all on", and changes the server makes before a load: "count ID N" and
    // "delete" (sent by the cart first, as the screen does), "price ID P"; then "reload".
    void runningTotalsMatchAFullCount_data()
    {
        // Each row's cart is served first, and the steps then act on it in order.
        QTest::addColumn<QString>("cart"); // the server's cart, JSON
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("total"); // at the end
        // 0.10 × 3 and 19.99 × 7 in one group; 0.05 × 1, an unreadable price and an unreadable
        // count in the other.
        const QString mixed = QStringLiteral(
            "[{'key':'bonded','list':[{'id':'A','price':'0.10','num':'3'},{'id':'B','price':'19.99','num':'7'}]},"
            "{'key':'paid','list':[{'id':'C','price':'0.05','num':'1'},{'id':'X','price':'abc','num':'1'},"
            "{'id':'Y','price':'5','num':'0'}]}]");
        // From 140.28: B off 0.35, C off 0.30, B on 140.23, B on again changes nothing, X and Y
        // are unreadable and ignored, C on 140.28, A off 139.98.
        QTest::newRow("lines cleared and selected again") << mixed
            << QStringList{"line 0 1 off", "line 1 0 off", "line 0 1 on", "line 0 1 on", "line 1 1 on", "line 1 2 on",
                           "line 1 0 on", "line 0 0 off"}
            << "139.98";
        // All off gives 0. Turning on X, Y and their group adds only C's 0.05, and toggling the
        // unreadable X leaves 0.05.
        QTest::newRow("unreadable lines count for nothing") << mixed
            << QStringList{"all off", "line 1 1 on", "line 1 2 on", "group 1 on", "line 1 1 off", "line 1 1 on"}
            << "0.05";
        // Group 0 off 0.05, A on 0.35, group 1 off 0.30 twice, all on 140.28, group 0 off 0.05,
        // all off 0, group 1 on 0.05.
        QTest::newRow("groups and everything") << mixed
            << QStringList{"group 0 off", "line 0 0 on", "group 1 off", "group 1 off", "all on", "group 0 off",
                           "all off", "group 1 on"}
            << "0.05";
        // B off 0.35. A at 7 reloads as 0.70, giving 0.75. B on 140.68. B at 1 gives 0.70 + 19.99
        // + 0.05 = 20.74. C off 20.69.
        QTest::newRow("a count changed, then loaded") << mixed
            << QStringList{"line 0 1 off", "count A 7", "line 0 1 on", "count B 1", "line 1 0 off"} << "20.69";
        // B's count 0 drops it from the served cart, so the reload leaves A 0.30 + C 0.05 = 0.35.
        // A off 0.05, A on 0.35.
        QTest::newRow("a line removed by its count") << mixed
            << QStringList{"count B 0", "line 0 0 off", "line 0 0 on"} << "0.35";
        // With A cleared, the delete sends B and C only. The reload keeps A unselected, all on
        // selects A alone, and clearing A leaves 0.00.
        QTest::newRow("the selected lines deleted") << mixed
            << QStringList{"line 0 0 off", "delete", "all on", "line 0 0 off"} << "0.00";
        // A becomes unreadable, leaving 139.98, and turning it on does nothing. X becomes
        // readable, but the reload leaves it unselected until it is turned on: 142.48. B at 20 × 7
        // = 140 then gives 142.55.
        QTest::newRow("prices changed on the server") << mixed
            << QStringList{"price A 'x'", "line 0 0 on", "price X '2.50'", "line 1 1 on", "price B 20"}
            << "142.55";
        // Each line alone is beyond the largest amount: the total stays at the largest amount
        // while one of them is selected, and is nothing once none is.
        const QString huge = QStringLiteral(
            "[{'key':'k','list':[{'id':'A','price':'1000000000000','num':'9999'},"
            "{'id':'B','price':'1000000000000','num':'9999'},{'id':'C','price':'0.01','num':'1'}]}]");
        // A and B each come to 10^12 × 9999. Clearing both leaves C's 0.01, reselecting A caps the
        // total at the largest amount, and clearing A again returns 0.01.
        QTest::newRow("beyond the largest amount") << huge
            << QStringList{"line 0 0 off", "line 0 1 off", "line 0 0 on", "line 0 0 off"} << "0.01";
        // C is cleared, so the delete takes both huge lines. All on then leaves only C's 0.01.
        QTest::newRow("beyond, then deleted") << huge << QStringList{"line 0 2 off", "delete", "all on"} << "0.01";
    }
    void runningTotalsMatchAFullCount()
    {
        QFETCH(QString, cart);
        QFETCH(QStringList, steps);
        QFETCH(QString, total);
        // server is the copy the fake server serves. editServer changes it and serves it again, so
        // each step builds on earlier edits.
        QJsonArray server = json(cart).toArray();
        m_server.setJson("/member/cart/indexnew", server);
        // Count changes and deletes are answered "ok" so the cart's own requests succeed before
        // the served cart is edited.
        m_server.setJson("/member/cart/update", QJsonValue("ok"));
        m_server.setJson("/member/cart/cartdel", QJsonValue("ok"));
        CartDataController controller;
        QCOMPARE(load(controller).kind, Outcome::Success);
        QVERIFY2(sumsAgree(controller), "after the first load");

        // A line of the server's cart, changed by `edit`; lines edited out go.
        const auto editServer = [&](const std::function<bool(QJsonObject &)> &keep) {
            // Each group and its list are rebuilt and written back, because toObject and toArray
            // return copies that leave the array unchanged.
            for (int g = 0; g < server.size(); ++g) {
                QJsonObject group = server.at(g).toObject();
                QJsonArray lines;
                for (const QJsonValue &value : group.value("list").toArray()) {
                    QJsonObject line = value.toObject();
                    if (keep(line))
                        lines.append(line);
                }
                group["list"] = lines;
                server[g] = group;
            }
            m_server.setJson("/member/cart/indexnew", server);
        };
        for (const QString &step : steps) {
            // The last word decides on or off. For count and price steps it is their value, and on
            // is simply unused there.
            const QStringList word = step.split(QLatin1Char(' '));
            const QString &what = word.at(0);
            const bool on = word.last() == QLatin1String("on");
            if (what == QLatin1String("line")) {
                controller.addorDeleteSelectedProduct(word.at(1).toInt(), word.at(2).toInt(), on);
            } else if (what == QLatin1String("group")) {
                controller.addorDeleteSelectedWithSection(word.at(1).toInt(), on);
            } else if (what == QLatin1String("all")) {
                controller.checkAllGoodsUpdateViewModel(on);
            } else if (what == QLatin1String("count")) {
                // The line is taken from the controller's current cart, so the change carries the
                // texts the cart last loaded.
                const CartListModel line = lineWithId(controller, word.at(1));
                bool sent = false;
                // The change is sent through the controller first, and only after it succeeds are
                // the served cart edited and reloaded.
                controller.updateShoppingCartProductNum(word.at(2), line, [&](const Outcome &o) { sent = o.ok(); });
                ZOV_TRY_VERIFY(sent);
                editServer([&](QJsonObject &object) {
                    if (object.value("id").toString() == word.at(1))
                        object["num"] = word.at(2);
                    // A line set to "0" is dropped from the served cart, so the reload no longer
                    // lists it.
                    return object.value("num").toString() != QLatin1String("0");
                });
                load(controller);
            } else if (what == QLatin1String("delete")) {
                bool sent = false;
                QVERIFY(controller.deleteSelectedProductsCallback([&](const Outcome &o) { sent = o.ok(); }));
                ZOV_TRY_VERIFY(sent);
                // The ids the delete actually sent are read back from skuidstr and removed, so the
                // served cart loses exactly what the controller chose.
                const QStringList gone =
                    m_server.lastRequest("/member/cart/cartdel").query.value("skuidstr").split(QLatin1Char(','));
                editServer([&](QJsonObject &object) { return !gone.contains(object.value("id").toString()); });
                load(controller);
            } else if (what == QLatin1String("price")) {
                editServer([&](QJsonObject &object) {
                    if (object.value("id").toString() == word.at(1))
                        object["price"] = json("[" + word.at(2) + "]").toArray().at(0);
                    return true;
                });
                load(controller);
            } else {
                QFAIL(qPrintable("no step " + step));
            }
            // After every step the controller's running sums must match a full recount.
            QVERIFY2(sumsAgree(controller), qPrintable("after " + step));
        }
        QCOMPARE(controller.totalPrices().format(2), total);
    }

    // A delete or a count change answered "ok" is done, whatever its "msg" holds: the server
    // has changed the cart, and the screen reloads it.
    void changesAreDoneOnAnyOk_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<FakeReply>("reply");
        // These six "ok" replies differ only in msg's type or its absence. Each is tried for a
        // delete and for a count change, giving 12 rows.
        const QList<std::pair<const char *, FakeReply>> oks = {
            {"the shop's words", FakeReply::envelope(QStringLiteral("删除成功"))},
            {"null msg", FakeReply::envelope(QJsonValue())},
            {"no msg", FakeReply::json(json("{'status':'ok'}"))},
            {"a number", FakeReply::envelope(QJsonValue(1))},
            {"a list", FakeReply::envelope(QJsonArray{4})},
            {"a record", FakeReply::envelope(json("{'num':4}"))},
        };
        for (const bool deleting : {true, false})
            for (const auto &[name, reply] : oks)
                QTest::addRow("%s, %s", deleting ? "delete" : "count", name) << deleting << reply;
    }
    void changesAreDoneOnAnyOk()
    {
        QFETCH(bool, deleting);
        QFETCH(FakeReply, reply);
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        load(cart);
        // The chosen reply goes only to the path the row exercises; the other path keeps its
        // earlier setup.
        const char *path = deleting ? "/member/cart/cartdel" : "/member/cart/update";
        m_server.setReply(path, reply);
        std::optional<Outcome> outcome;
        if (deleting)
            QVERIFY(cart.deleteSelectedProductsCallback([&](const Outcome &o) { outcome = o; }));
        else
            cart.updateShoppingCartProductNum(QStringLiteral("4"), cart.shoppingCartList().at(0).list().at(1),
                                              [&](const Outcome &o) { outcome = o; });
        // Success with an empty message whatever msg held, and no count change left pending.
        ZOV_TRY_VERIFY(outcome.has_value());
        QCOMPARE(int(outcome->kind), int(Outcome::Success));
        QVERIFY(outcome->message.isEmpty());
        QVERIFY(!cart.isChangingCounts());
    }

    void deletingNothingSendsNothing()
    {
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        load(cart);
        cart.checkAllGoodsUpdateViewModel(false);
        QVERIFY(!cart.hasSelection());
        // With nothing selected the call returns false and its completion must never run.
        QVERIFY(!cart.deleteSelectedProductsCallback([](const Outcome &) { QFAIL("nothing was sent"); }));
        // A round trip with the server gives any stray delete request time to arrive before the
        // count of zero is checked.
        QVERIFY(TestSupport::roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/member/cart/cartdel"), 0);
    }

    // A line's count changes go one at a time and each reaches the server, in the order asked;
    // another line's change does not wait. A failed change drops the ones asked after it.
    void countChangesQueuePerLine_data()
    {
        QTest::addColumn<FakeReply>("firstReply");
        QTest::addColumn<QStringList>("events");      // what the server saw of line A, in order
        QTest::addColumn<QList<int>>("completions"); // per change asked, negative when it failed
        QTest::addColumn<QString>("asked");           // the count line A shows until a load
        // B's change 5 completes while A's first is held. Then A=2 is answered, and only
        // afterwards is A=3 sent and answered.
        QTest::newRow("accepted") << FakeReply::envelope(QStringLiteral("ok"))
                                  << QStringList{"A=2", "answered A=2", "A=3"} << QList<int>{5, 2, 3} << "3";
        // A refused A=2 drops the queued A=3: the server never sees it, its completion never runs,
        // and no asked count remains.
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("库存不足"), "error")
                                 << QStringList{"A=2", "answered A=2"} << QList<int>{5, -2} << "";
        // A lost reply drops the queued change just as a refusal does.
        QTest::newRow("lost") << FakeReply::dropped() << QStringList{"A=2", "answered A=2"} << QList<int>{5, -2} << "";
    }
    void countChangesQueuePerLine()
    {
        QFETCH(FakeReply, firstReply);
        QFETCH(QStringList, events);
        QFETCH(QList<int>, completions);
        QFETCH(QString, asked);
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        load(cart);
        // Copies of the lines taken before any change is asked.
        const CartListModel a = cart.shoppingCartList().at(0).list().at(0);
        const CartListModel b = cart.shoppingCartList().at(0).list().at(1);

        // The first change of line A is answered when the test says so.
        struct Seen {
            QMutex lock;
            QStringList events;
            QSemaphore gate;
        };
        // A shared_ptr keeps Seen alive for the handler even if the handler outlives this
        // function.
        const auto seen = std::make_shared<Seen>();
        m_server.setHandler("/member/cart/update", [seen, firstReply](const RecordedRequest &request) {
            const QString change = request.query.value("skuid") + "=" + request.query.value("num");
            QMutexLocker locked(&seen->lock);
            // Changes to other lines are answered at once and not recorded, so B's change cannot
            // wait on A's.
            if (!change.startsWith(QLatin1Char('A')))
                return FakeReply::envelope(QStringLiteral("ok"));
            seen->events << change;
            if (change != QStringLiteral("A=2"))
                return FakeReply::envelope(QStringLiteral("ok"));
            // The lock is dropped while waiting on the gate; otherwise the test would block on the
            // mutex when it reads events.
            locked.unlock();
            seen->gate.acquire();
            locked.relock();
            seen->events << "answered " + change;
            return firstReply;
        });
        // Opens the gate when the function exits, so a check that fails early does not leave the
        // handler blocked.
        const auto release = qScopeGuard([seen] { seen->gate.release(); });

        QList<int> completed;
        // Each completion records its count, negated on failure, which gives the completions
        // column.
        cart.updateShoppingCartProductNum("2", a, [&](const Outcome &o) { completed << (o.ok() ? 2 : -2); });
        cart.updateShoppingCartProductNum("3", a, [&](const Outcome &o) { completed << (o.ok() ? 3 : -3); });
        cart.updateShoppingCartProductNum("5", b, [&](const Outcome &o) { completed << (o.ok() ? 5 : -5); });
        // Both of A's changes are queued behind the held one, and the count A shows is the last
        // one asked, 3.
        QVERIFY(cart.isChangingCount("A"));
        QCOMPARE(cart.askedQuantity("A").value_or("none"), QStringLiteral("3"));
        // B's change goes while A's first is held.
        ZOV_TRY_COMPARE(completed, QList<int>{5});
        seen->gate.release();
        // Waiting until no change is pending covers A=3 in the accepted row and the drop in the
        // others.
        ZOV_TRY_VERIFY(!cart.isChangingCounts());
        QVERIFY(TestSupport::roundTrip(m_server));
        {
            QMutexLocker locked(&seen->lock);
            QCOMPARE(seen->events, events);
        }
        QCOMPARE(completed, completions);
        // After the accepted row 3 stays as the asked count; after a failure none is left.
        QCOMPARE(cart.askedQuantity("A").value_or(QString()), asked);

        // A load asked after the last answer tells the line's count: the asked count goes.
        load(cart);
        QVERIFY(!cart.askedQuantity("A"));
        QVERIFY(!cart.askedQuantity("B"));
    }

    void groupSelectionAndSettleSendSelectedIdsInListOrder()
    {
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew",
                         json("[{'key':'g0','list':[{'id':'Z','num':'1','price':'1'}]},"
                              "{'key':'g1','list':[{'id':'A','num':'1','price':'1'},{'id':'B','num':'1','price':'1'},"
                              "{'id':'C','num':'1','price':'1'}]}]"));
        load(cart);
        // Group 1 is cleared and C is set before A, so the selection order is C, A while the list
        // order is A, B, C.
        cart.addorDeleteSelectedWithSection(1, false);
        cart.addorDeleteSelectedProduct(1, 2, true);
        cart.addorDeleteSelectedProduct(1, 0, true);
        QCOMPARE(selection(cart), QStringLiteral("Z|C,A"));

        // The confirmation reply has a balance but no redpacket key.
        m_server.setJson("/member/invoice/newconfirm",
                         json("{'balance':'2.00','price':'2.00','freight':'0',"
                              "'packageList':[[{'skuid':'A','num':'1','price':'1','sku':{'id':'A'}}]]}"));
        Outcome outcome;
        bool done = false;
        // Settling group 1 sends its key as invoicekey and its selected ids in list order as
        // mobilecheck.
        cart.goSettleAccountsGoods(1, [&](const Outcome &o) { outcome = o; done = true; });
        // selectedSkuids already reads A,C in list order right after the call.
        QCOMPARE(cart.selectedSkuids(), QStringLiteral("A,C"));
        ZOV_TRY_VERIFY(done);
        const RecordedRequest sent = m_server.lastRequest("/member/invoice/newconfirm");
        QCOMPARE(sent.query.value("invoicekey"), QStringLiteral("g1"));
        QCOMPARE(sent.query.value("mobilecheck"), QStringLiteral("A,C"));
        // The cart's settle sends no purchase parameter, unlike InvoiceConfirmation::send below,
        // which sends purchase 1.
        QVERIFY(!sent.query.contains("purchase"));
        // A missing redpacket reads as empty, while balance is taken from the reply.
        QVERIFY(cart.invoiceModel().redpacket().isEmpty());
        QCOMPARE(cart.invoiceModel().balance(), QStringLiteral("2.00"));

        // Deleting sends every selected id in selection order; an index out of range sends nothing.
        cart.goSettleAccountsGoods(2, [](const Outcome &) { QFAIL("no completion for a group that is not there"); });
        bool deleted = false;
        m_server.setJson("/member/cart/cartdel", QJsonValue("ok"));
        cart.deleteSelectedProductsCallback([&](const Outcome &o) { deleted = o.ok(); });
        ZOV_TRY_VERIFY(deleted);
        QVERIFY(TestSupport::roundTrip(m_server));
        // Only the first settle reached the server, so group 2's call sent nothing.
        QCOMPARE(m_server.requestCount("/member/invoice/newconfirm"), 1);
        // The delete covers both groups in selection order: Z, then C before A.
        QCOMPARE(m_server.lastRequest("/member/cart/cartdel").query.value("skuidstr"), QStringLiteral("Z,C,A"));
    }

    void refusedSettleCarriesItsCode()
    {
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        load(cart);
        // An "error" envelope whose msg is the text "101" gives Refused with code 101 read from
        // that text.
        m_server.setReply("/member/invoice/newconfirm", FakeReply::envelope(QStringLiteral("101"), "error"));
        Outcome outcome;
        bool done = false;
        cart.goSettleAccountsGoods(0, [&](const Outcome &o) { outcome = o; done = true; });
        ZOV_TRY_VERIFY(done);
        QCOMPARE(outcome.kind, Outcome::Refused);
        QCOMPARE(outcome.code, 101);
    }

    void quantityChangeSendsTheLineAsItCame()
    {
        CartDataController cart;
        m_server.setJson("/member/cart/indexnew", twoGroups());
        load(cart);
        m_server.setJson("/member/cart/update", QJsonValue("ok"));
        bool done = false;
        // The count "0" is sent as given, with A's skuid and its isdiscount, which arrived as the
        // JSON number 1 and goes out as "1".
        cart.updateShoppingCartProductNum("0", cart.shoppingCartList().at(0).list().at(0),
                                          [&](const Outcome &o) { done = o.ok(); });
        ZOV_TRY_VERIFY(done);
        const RecordedRequest sent = m_server.lastRequest("/member/cart/update");
        QCOMPARE(sent.query.value("skuid"), QStringLiteral("A"));
        QCOMPARE(sent.query.value("num"), QStringLiteral("0"));
        QCOMPARE(sent.query.value("isdiscount"), QStringLiteral("1"));
    }

    void tipsReplaceTheBannerOnlyWithABanner()
    {
        CartDataController cart;
        int completions = 0;
        m_server.setJson("/activity/cartmsg", json("{'name':'满99包邮','activity_url':'/act/1'}"));
        // The first reply carries a name and a link. It becomes tipsMessageDic and completes once.
        cart.requestTipsMessageCallback([&](const Outcome &) { ++completions; });
        ZOV_TRY_COMPARE(completions, 1);
        // Three replies with no banner: a plain text msg, a dropped reply and an error with an
        // empty object. None may complete or replace the banner.
        for (const FakeReply &reply : {FakeReply::envelope(QStringLiteral("暂无")), FakeReply::dropped(),
                                       FakeReply::envelope(QJsonObject{}, "error")}) {
            m_server.setReply("/activity/cartmsg", reply);
            cart.requestTipsMessageCallback([&](const Outcome &) { ++completions; });
            // Each reply is awaited as the first answer since the last clearRequests, which is why
            // the requests are cleared at the end of every pass.
            QVERIFY(m_server.waitForAnswer("/activity/cartmsg", 1));
            QVERIFY(TestSupport::roundTrip(m_server));
            m_server.clearRequests();
        }
        QCOMPARE(completions, 1);
        QCOMPARE(cart.tipsMessageDic().value("name").toString(), QStringLiteral("满99包邮"));
    }

    void confirmationPayload()
    {
        // The package list holds two arrays and a string. The string is skipped, leaving two
        // packages, the first with two lines.
        const ConfirmInvoiceModel model = ConfirmInvoiceModel::fromJson(
            json("{'packageList':[[{'skuid':'1','num':'2','price':'9.90','sku':{'id':'1','productInfo':{'name':'奶粉'}}},"
                 "{'skuid':'2'}],[{'skuid':'3'}],'junk'],'redpacket':null,'userinfocheckswitch':'1',"
                 "'addressinfo':{'id':'9','name':'李四'}}"));
        QVERIFY(model.packageList());
        QCOMPARE(model.packageList()->size(), 2);
        QCOMPARE(model.packageList()->at(0).size(), 2);
        QCOMPARE(model.packageList()->at(0).at(0).sku().productInfo().name(), QStringLiteral("奶粉"));
        QVERIFY(model.redpacket().isEmpty());
        // userinfocheckswitch '1' turns on showsCustomsNote.
        QVERIFY(model.showsCustomsNote());
        QCOMPARE(model.addressinfo()->name(), QStringLiteral("李四"));

        // A reply that is not an object gives no package list, no address and no customs note,
        // rather than failing.
        const ConfirmInvoiceModel bare = ConfirmInvoiceModel::fromJson(QJsonValue("oops"));
        QVERIFY(!bare.packageList());
        QVERIFY(!bare.addressinfo());
        QVERIFY(!bare.showsCustomsNote());
    }

    // What the cart, the goods page and the flash-sale screen do with a refused confirmation.
    void refusalsOfTheConfirmation_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("pushed");  // screen name pushed, or empty
        QTest::addColumn<QString>("alert");   // alert message, or empty
        QTest::addColumn<QString>("toast");
        // 101 sent as a JSON number pushes the login screen under the Alert style, and 101 sent as
        // text does so under Toast. Other text goes to an alert or a toast by style, and 102 shows
        // the address alert.
        QTest::newRow("101 as number") << "101" << int(InvoiceConfirmation::TextStyle::Alert) << "LoginViewController"
                                       << "" << "";
        QTest::newRow("101 as text") << "'101'" << int(InvoiceConfirmation::TextStyle::Toast) << "LoginViewController"
                                     << "" << "";
        QTest::newRow("102") << "'102'" << int(InvoiceConfirmation::TextStyle::Alert) << "" << "您还没有填写收货地址！" << "";
        QTest::newRow("text, alert") << "'库存不足'" << int(InvoiceConfirmation::TextStyle::Alert) << "" << "库存不足" << "";
        QTest::newRow("text, toast") << "'库存不足'" << int(InvoiceConfirmation::TextStyle::Toast) << "" << "" << "库存不足";
    }
    void refusalsOfTheConfirmation()
    {
        QFETCH(QString, msg);
        QFETCH(int, style);
        QFETCH(QString, pushed);
        QFETCH(QString, alert);
        QFETCH(QString, toast);
        // The fixture provides the navigation that send pushes onto, with screen as the sender.
        TestSupport::ScreenFixture fixture;
        auto *screen = fixture.push(new BaseViewController);
        m_server.setReply("/member/invoice/newconfirm",
                          FakeReply::text(QStringLiteral("{\"status\":\"error\",\"msg\":%1}").arg(msg).replace('\'', '"').toUtf8(),
                                          "application/json"));
        bool payload = false;
        // These inputs must reach the server as purchase 1 and number 2, and the payload callback
        // must not run for a refusal.
        InvoiceConfirmation::send(screen, {"k", "1", "1", "2"}, InvoiceConfirmation::TextStyle(style),
                                  [&](const QJsonValue &) { payload = true; });
        QVERIFY(m_server.waitForAnswer("/member/invoice/newconfirm"));
        // The progress HUD must be gone, or never shown, once the refusal is handled.
        ZOV_TRY_VERIFY(!screen->HUD() || !screen->HUD()->isVisible());
        QVERIFY(!payload);
        const RecordedRequest sent = m_server.lastRequest("/member/invoice/newconfirm");
        QCOMPARE(sent.query.value("purchase"), QStringLiteral("1"));
        QCOMPARE(sent.query.value("number"), QStringLiteral("2"));

        auto *top = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
        // A row with no pushed screen expects the top screen to be no PendingScreen, compared as
        // an empty name.
        ZOV_TRY_COMPARE(top ? top->screenName() : QString(), pushed);
        if (top)
            QCOMPARE(top->inputs().value("type").toInt(), 2);
        const QList<AlertView *> alerts = AlertView::visibleAlerts();
        QCOMPARE(alerts.isEmpty() ? QString() : alerts.first()->message(), alert);
        QCOMPARE(TestSupport::toastText(screen), toast);
        // The 102 alert's second button opens the address form with pushIndex 1.
        if (alert == QStringLiteral("您还没有填写收货地址！")) {
            // "去填写" opens the address form in add mode.
            alerts.first()->buttonAtIndex(1)->click();
            auto *form = qobject_cast<PendingScreen *>(fixture.nav()->topViewController());
            ZOV_TRY_VERIFY(form);
            QCOMPARE(form->screenName(), QStringLiteral("AddAddressViewController"));
            QCOMPARE(form->inputs().value("pushIndex").toInt(), 1);
        } else if (!alerts.isEmpty()) {
            // Other alerts are closed with their first button, so none stays visible for the next
            // row.
            alerts.first()->buttonAtIndex(0)->click();
        }
        TestSupport::settle();
    }

private:
    // Returns a default CartListModel when no group holds the id.
    static CartListModel lineWithId(const CartDataController &cart, const QString &id)
    {
        for (const CartGoodsModel &group : cart.shoppingCartList())
            for (const CartListModel &line : group.list())
                if (line.ID() == id)
                    return line;
        return {};
    }

    // The total and the boxes as a count of every line from its texts gives them, against what
    // the cart keeps; the first difference is printed.
    static bool sumsAgree(const CartDataController &cart)
    {
        Money total;
        bool all = true;
        const QList<CartGoodsModel> &groups = cart.shoppingCartList();
        for (int g = 0; g < groups.size(); ++g) {
            // A group with no readable lines counts as selected, and so does a cart with none,
            // because only readable lines are judged.
            bool group = true;
            for (const CartListModel &line : groups.at(g).list()) {
                const std::optional<Money> price = Money::fromString(line.price());
                const std::optional<int> count = Quantity::fromString(line.num());
                const bool readable = price && count;
                // Readable selected lines add price × count. Readable unselected ones clear both
                // their group's box and the select-all box.
                if (readable && line.isSelected())
                    total += *price * *count;
                if (readable && !line.isSelected())
                    group = all = false;
                // A selected unreadable line is a failure in itself, since such lines must never
                // be selected.
                if (!readable && line.isSelected()) {
                    qWarning("an unreadable line %s is selected", qPrintable(line.ID()));
                    return false;
                }
            }
            if (cart.sectionSelected(g) != group) {
                qWarning("group %d: selected %d, counted %d", g, cart.sectionSelected(g), group);
                return false;
            }
        }
        // Money is compared exactly, so any drift in the running total fails here, printed to four
        // places.
        if (cart.totalPrices() != total) {
            qWarning("total %s, counted %s", qPrintable(cart.totalPrices().format(4)), qPrintable(total.format(4)));
            return false;
        }
        if (cart.allSelected() != all) {
            qWarning("all selected %d, counted %d", cart.allSelected(), all);
            return false;
        }
        // Indexes outside the groups, -1 and one past the end, must read as not selected.
        if (cart.sectionSelected(-1) || cart.sectionSelected(int(groups.size()))) {
            qWarning("a group that is not there is selected");
            return false;
        }
        return true;
    }

    // Blocks until the load's completion runs or waitMs passes. On a timeout it only warns and
    // returns the default-constructed Outcome.
    Outcome load(CartDataController &cart)
    {
        Outcome outcome;
        bool done = false;
        cart.getShoppingCatrProductsCallback([&](const Outcome &o) { outcome = o; done = true; });
        if (!QTest::qWaitFor([&] { return done; }, TestSupport::waitMs))
            qWarning("the cart load did not complete");
        return outcome;
    }

    // Started in initTestCase and shared by every test function.
    FakeShopServer m_server;
};

ZOV_TEST_MAIN(TestCartDataController)
#include "tst_CartDataController.moc"
