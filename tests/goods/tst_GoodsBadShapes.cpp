#include "support/BadShapes.h"
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "core/BaseNavController.h"
#include "core/Config.h"
#include "goods/DetailModelView.h"
#include "goods/DetailTabHeader.h"
#include "goods/NewGoodsDetailViewController.h"
#include "goods/StarConsultViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace TestSupport;

namespace {

const QString kFailure = QStringLiteral("网络或数据错误！");
// What a screen may say of a load or an action that did not happen: the failure, the network
// being down, the retry view's words.
const QStringList kFailureTexts{kFailure, QStringLiteral("当前网络不可用，请检测网络设置"),
                                QStringLiteral("数据加载失败")};

QJsonObject goods()
{
    return json("{'id':'g1','name':'保温杯','isonsale':'1','isalone':'0','invoicekey':'ik7',"
                "'skulist':[{'id':'k1','stocknum':5,'price':'12'}],"
                "'defaultsku':{'id':'k1','stocknum':5,'price':'12'}}")
        .toObject();
}

QJsonObject consultPage()
{
    return json("{'page':1,'pages':1,'list':[{'id':'1','content':'能喝吗？','created':'1466320000'}]}").toObject();
}

// Whether the screen says that what was asked did not happen: the retry or no-network view, or
// a toast with a failure text (never an empty one, never the server's words of an odd answer).
bool saysFailure(const BaseViewController *screen)
{
    const QString toast = toastText(screen);
    if (!toast.isEmpty() && !kFailureTexts.contains(toast))
        return false;
    return shown(screen->requestFailView()) || shown(screen->noNetworkView()) || !toast.isEmpty();
}

// An "ok" row of the table: the answer an action takes as done, whatever its "msg".
bool isOk(const BadShape &shape)
{
    return QByteArray(shape.name).startsWith("ok,");
}

void closeAlerts()
{
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    settle();
}

} // namespace

// Every load and every action of the goods page meets each bad answer of a shop server with a
// failure the member sees: never a blank, an empty toast or an odd answer's words taken as done.
class TestGoodsBadShapes : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;

    NewGoodsDetailViewController *openPage()
    {
        m_screens.open();
        auto *page = new NewGoodsDetailViewController;
        page->setGoodsID(QStringLiteral("g1"));
        return m_screens.push(page);
    }

    NewGoodsDetailViewController *openLoaded()
    {
        m_server.setJson("/goods/detail", goods());
        NewGoodsDetailViewController *page = openPage();
        if (!QTest::qWaitFor([page] { return page->goodsModel().has_value(); }, waitMs))
            qWarning("the goods page did not load");
        return page;
    }

    static bool hudGone(const BaseViewController *screen) { return !screen->HUD() || !screen->HUD()->isShowing(); }

private slots:
    void initTestCase() { QVERIFY(serveShop(m_server)); }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QStringLiteral("t"));
        Config::currentConfig().setCartGoodsCount(7);
        m_server.removeReply("/counse/index");
        QVERIFY(freshRecord(m_server));
    }

    void cleanup()
    {
        closeAlerts();
        m_screens.close();
        Config::currentConfig().setToken(QString());
        // A late answer of a timed-out row must not arrive into the next test.
        QVERIFY(networkQuiet());
    }

    // ---- Loads

    void goodsPageLoad_data()
    {
        QTest::addColumn<FakeReply>("reply");
        addBadShapeRows(QStringLiteral("goods page"), QJsonArray{goods()}, [](QTestData &row, const BadShape &) {
            Q_UNUSED(row)
        }, goods());
    }
    void goodsPageLoad()
    {
        QFETCH(FakeReply, reply);
        m_server.setReply("/goods/detail", reply);
        NewGoodsDetailViewController *page = nullptr;
        {
            ShortTimeout timeout(reply);
            page = openPage();
            ZOV_TRY_VERIFY(saysFailure(page));
        }
        QVERIFY(hudGone(page));
        QVERIFY(!page->goodsModel());
        QVERIFY(!shown(page->noDataView()));
        // Its retry loads the goods, and no failure stays over them.
        m_server.setJson("/goods/detail", goods());
        QVERIFY(clickRetry(page->requestFailView()));
        ZOV_TRY_VERIFY(page->goodsModel().has_value());
        QVERIFY(!shown(page->requestFailView()));
        QVERIFY(!shown(page->noNetworkView()));
    }

    void consultationsLoad_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QJsonObject wrongList = consultPage();
        wrongList["list"] = QJsonObject{{"1", consultPage().value("list")}};
        addBadShapeRows(QStringLiteral("consultations"), wrongList, [](QTestData &row, const BadShape &) {
            Q_UNUSED(row)
        }, consultPage());
    }
    // The first page failing shows the consultations tab with its failure, not the details
    // under a highlighted tab; switching back and forth asks again.
    void consultationsLoad()
    {
        QFETCH(FakeReply, reply);
        NewGoodsDetailViewController *page = openLoaded();
        m_server.setReply("/counse/index", reply);
        {
            ShortTimeout timeout(reply);
            page->sectionHeadAction(DetailTabHeader::consultTag);
            QVERIFY(m_server.waitForRequest("/counse/index"));
            ZOV_TRY_VERIFY(page->tableView()->tableFooterView()
                        && page->tableView()->tableFooterView()->objectName() == QStringLiteral("consultFailedLabel"));
        }
        QVERIFY(hudGone(page));
        QCOMPARE(page->seletedIndex(), 1);
        const GoodsPageSections &sections = page->dataSourceArray();
        QCOMPARE(sections.cellType(IndexPath(sections.numberOfSections() - 1, 0)), QStringLiteral("ConsultCellFirst"));
        auto *failure = qobject_cast<QLabel *>(page->tableView()->tableFooterView());
        QVERIFY(failure);
        QVERIFY(kFailureTexts.contains(failure->text()));
        QVERIFY(page->loadMoreFooter()->isHidden());
        QVERIFY(page->consultations().consults().isEmpty());

        m_server.setJson("/counse/index", consultPage());
        page->sectionHeadAction(DetailTabHeader::detailTag);
        page->sectionHeadAction(DetailTabHeader::consultTag);
        ZOV_TRY_COMPARE(page->consultations().consults().size(), 1);
        QVERIFY(page->tableView()->tableFooterView()->objectName() != QStringLiteral("consultFailedLabel"));
    }

    // A reply naming another page than the one asked for is not shown, and the list asks for
    // no page again and again.
    void consultationsOfAnotherPage()
    {
        NewGoodsDetailViewController *page = openLoaded();
        QJsonObject first = consultPage();
        first["pages"] = 5;
        m_server.setJson("/counse/index", first);
        page->sectionHeadAction(DetailTabHeader::consultTag);
        ZOV_TRY_COMPARE(page->consultations().consults().size(), 1);
        QVERIFY(!page->loadMoreFooter()->isHidden());
        // Asked for page 2, the server answers with page 1 again.
        page->loadMoreFooter()->beginRefreshing();
        QVERIFY(m_server.waitForRequest("/counse/index", waitMs, 2));
        QCOMPARE(m_server.lastRequest("/counse/index").query.value("page"), QStringLiteral("2"));
        ZOV_TRY_COMPARE(toastText(page), kFailure);
        QVERIFY(!page->loadMoreFooter()->isRefreshing());
        QCOMPARE(page->consultations().consults().size(), 1);
        QCOMPARE(page->dataSourceArray().numberOfRows(1), 2);
        QVERIFY(page->loadMoreFooter()->isHidden());
        page->loadMoreFooter()->setHidden(false);
        page->loadMoreFooter()->beginRefreshing();
        QVERIFY(!page->loadMoreFooter()->isRefreshing());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/counse/index"), 2);
    }

    // ---- Actions

    void consultationSubmit_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("done");
        addBadShapeRows(QStringLiteral("submit"), QJsonArray{1}, [](QTestData &row, const BadShape &shape) {
            // An "ok" is all a question needs: the shop has it, whatever "msg" says.
            row << isOk(shape);
        }, QStringLiteral("提交成功"));
    }
    void consultationSubmit()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, done);
        ShortTimeout timeout(reply);
        m_server.setReply("/counse/add", reply);
        m_screens.open();
        auto *form = new StarConsultViewController;
        form->setGoodsId(QStringLiteral("g1"));
        m_screens.push(form);
        const QString question = QStringLiteral("成人可以喝吗？");
        form->textView()->setFocus();
        form->textView()->insertPlainText(question);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequest("/counse/add"));
        if (done) {
            ZOV_TRY_COMPARE(toastText(form), QStringLiteral("提交成功,请耐心等待回复！"));
            return;
        }
        ZOV_TRY_VERIFY(saysFailure(form));
        // What the member typed stays, and the form takes another try.
        QCOMPARE(form->textView()->toPlainText(), question);
        QCOMPARE(m_screens.nav()->topViewController(), form);
        QVERIFY(form->submitButton()->isEnabled());
    }

    void addToCart_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("done");
        addBadShapeRows(QStringLiteral("add to cart"), QJsonArray{1}, [](QTestData &row, const BadShape &shape) {
            // The cart has the goods on an "ok"; the count in "msg" only updates the badge.
            row << isOk(shape);
        }, json("{'a':1}"));
    }
    void addToCart()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, done);
        NewGoodsDetailViewController *page = openLoaded();
        ShortTimeout timeout(reply);
        m_server.setReply("/member/cart/update", reply);
        QTest::mouseClick(page->joinCartBt(), Qt::LeftButton);
        QTest::mouseClick(page->joinCartBt(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequest("/member/cart/update"));
        if (done) {
            ZOV_TRY_COMPARE(toastText(page), QStringLiteral("加入成功"));
        } else {
            ZOV_TRY_VERIFY(saysFailure(page));
            QCOMPARE(Config::currentConfig().cartGoodsCount().toInt(), 7);
        }
        QVERIFY(hudGone(page));
        QCOMPARE(m_screens.nav()->topViewController(), page);
    }

    void buyNow_data()
    {
        QTest::addColumn<FakeReply>("reply");
        addBadShapeRows(QStringLiteral("buy now"), QJsonArray{1}, [](QTestData &row, const BadShape &) {
            Q_UNUSED(row)
        });
    }
    void buyNow()
    {
        QFETCH(FakeReply, reply);
        NewGoodsDetailViewController *page = openLoaded();
        ShortTimeout timeout(reply);
        m_server.setReply("/member/invoice/newconfirm", reply);
        QTest::mouseClick(page->buyNowBt(), Qt::LeftButton);
        QTest::mouseClick(page->buyNowBt(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequest("/member/invoice/newconfirm"));
        // A toast or, for a refusal, its alert: with a text that says what happened.
        ZOV_TRY_VERIFY(saysFailure(page) || !AlertView::visibleAlerts().isEmpty());
        if (!AlertView::visibleAlerts().isEmpty())
            QCOMPARE(AlertView::visibleAlerts().first()->message(), kFailure);
        QVERIFY(hudGone(page));
        QCOMPARE(m_screens.nav()->topViewController(), page);
    }

    void favourite_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("done");
        addBadShapeRows(QStringLiteral("favourite"), QJsonArray{1}, [](QTestData &row, const BadShape &shape) {
            row << isOk(shape);
        }, QStringLiteral("ok"));
    }
    void favourite()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, done);
        NewGoodsDetailViewController *page = openLoaded();
        ShortTimeout timeout(reply);
        m_server.setReply("/member/collect/add", reply);
        QTest::mouseClick(page->collectButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequest("/member/collect/add"));
        if (done) {
            ZOV_TRY_COMPARE(toastText(page), QStringLiteral("收藏成功"));
            QVERIFY(page->collectButton()->isChecked());
            return;
        }
        // A refusal without words has the action's own fallback.
        ZOV_TRY_VERIFY(saysFailure(page) || toastText(page) == QStringLiteral("收藏失败"));
        QVERIFY(!page->collectButton()->isChecked());
        QVERIFY(hudGone(page));
    }
};

ZOV_TEST_MAIN(TestGoodsBadShapes)
#include "tst_GoodsBadShapes.moc"
