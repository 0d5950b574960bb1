/*
 * Drives the goods detail page against a fake shop server and checks its two tabs. The details
 * tab's footer holds a two-per-line parameter grid, a description web view sized from a height
 * script, and an image under it. The consultations tab fetches pages of questions on its first
 * switch and pages on through a load-more footer. Each test opens the page with openLoaded and
 * switches tabs by tapping the header's buttons, which first needs the header scrolled into view.
 * The factory set in initTestCase makes every description view a DescriptionWebView, whose static
 * contentHeight a test sets before loading and init resets.
 */
#include "support/FakeShopServer.h"
#include "support/JsonFixture.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "core/Config.h"
#include "support/PendingScreen.h"
#include "goods/ConsultCell.h"
#include "goods/ConsultCellFirst.h"
#include "goods/DetailTabHeader.h"
#include "goods/NewGoodsDetailViewController.h"
#include "goods/StarConsultViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/WebView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using TestSupport::roundTrip;
using TestSupport::ScreenFixture;
using TestSupport::toastText;

namespace {

// The toast expected when Reachability reports NotReachable; only the offline row of the
// failed-pages data compares against it.
const QString kOffline = QStringLiteral("当前网络不可用，请检测网络设置");

// A web view without an engine: records what it is asked to show, reports each page as loaded
// from the event loop, and answers the height script with what the test sets.
class DescriptionWebView : public WebView
{
public:
    // Points at the most recently constructed view; being a QPointer it reads null once that view
    // is destroyed, so tests can check it before use.
    static inline QPointer<DescriptionWebView> last;
    // Handed to every height-script callback; a QVariant so tests can feed strings, negatives and
    // infinity as well as doubles.
    static inline QVariant contentHeight = 640;

    // Recording itself in last lets a test inspect the view the page built without reaching into
    // the page.
    explicit DescriptionWebView(QWidget *parent) : WebView(parent) { last = this; }

    // htmls and baseUrls grow in step, one entry each per setHtml call; loads grows per load call
    // and scripts per runJavaScript call.
    QStringList htmls;
    QList<QUrl> baseUrls;
    QList<QUrl> loads;
    QStringList scripts;

    // Loading a URL only records it, then reports success from the event loop like a real
    // asynchronous engine would.
    void load(const QUrl &url) override
    {
        loads << url;
        finishSoon();
    }
    QUrl url() const override { return {}; }
    QString title() const override { return {}; }
    // Reports the load as finished only after this call returns, so the page never sees
    // loadFinished re-entrantly from inside setHtml.
    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        htmls << html;
        baseUrls << baseUrl;
        finishSoon();
    }
    bool canGoBack() const override { return false; }
    void back() override {}
    // The callback is queued and reads contentHeight when the timer fires, not when the script is
    // asked for.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        scripts << script;
        // A caller that passes no callback gets nothing queued.
        if (done)
            QTimer::singleShot(0, this, [done] { done(contentHeight); });
    }
    // Bridge calls are accepted and ignored; the tests only look at loads, HTML and scripts.
    void setBridge(QObject *, std::function<bool(const QUrl &)>, std::function<QString(const QUrl &)>) override {}
    void clearBridge() override {}

private:
    void finishSoon()
    {
        // With this as the timer's context, the signal is dropped if the view is destroyed before
        // the event loop reaches it.
        QTimer::singleShot(0, this, [this] { emit loadFinished(true); });
    }
};

// Takes the object out of TestSupport::json's result; text that is not an object gives an empty
// QJsonObject.
QJsonObject json(const QString &text)
{
    return TestSupport::json(text).toObject();
}

// A goods with `parameters` plain parameters (not choosable) and the HTML description `content`.
QJsonObject goods(int parameters, const QString &content)
{
    // Id g1 matches the id openLoaded sets and the product_id the consultations request must
    // carry; the single sku k1 is also the default.
    QJsonObject goods = json("{'id':'g1','name':'保温杯','des':{'des':'一杯到底'},'isonsale':'1','isalone':'0',"
                             "'skulist':[{'id':'k1','stocknum':5,'price':'12'}],"
                             "'defaultsku':{'id':'k1','stocknum':5,'price':'12'}}");
    QJsonArray attrs;
    // For two parameters this adds ids "0" and "1" with names 名0 and 名1 and values 值0 and 值1,
    // which the grid shows as "名0:值0" and "名1:值1"; is_mul_sel "0" keeps each one plain.
    for (int i = 0; i < parameters; ++i)
        attrs.append(QJsonObject{{"id", QString::number(i)}, {"attr_id", QString("p%1").arg(i)},
                                 {"attr_name", QString("名%1").arg(i)}, {"attr_val_id", QString("v%1").arg(i)},
                                 {"attr_val_name", QString("值%1").arg(i)}, {"is_mul_sel", "0"}});
    goods["attrlist"] = attrs;
    // The HTML sits one level down, under content.content, which is where the description the web
    // view receives comes from.
    goods["content"] = QJsonObject{{"content", content}};
    return goods;
}

// A page of consultations: `count` entries numbered from `first`.
QJsonObject consultPage(int page, int pages, int count, int first = 1)
{
    QJsonArray list;
    // Ids run from first to first+count-1, so consultPage(2,2,2,4) gives ids 4 and 5; odd ids
    // carry the reply "回答" and even ids a null reply, mixing answered and unanswered rows.
    for (int i = first; i < first + count; ++i)
        list.append(QJsonObject{{"id", QString::number(i)}, {"content", QString("问题%1").arg(i)},
                                {"reply", i % 2 ? QJsonValue("回答") : QJsonValue()},
                                {"created", "1466320000"}, {"modify", "1466321434"}});
    // page and pages are passed through as given, so consultPage(1,2,3) reports page one of two.
    return QJsonObject{{"page", page}, {"pages", pages}, {"list", list}};
}
} // namespace

// m_server outlives every test, with the consultations reply reset in init; m_screens holds the
// navigation each test pushes onto and is closed in cleanup.
class TestGoodsPageTabs : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;

    // The detail reply is set before the screen opens so the page's first request receives it; on
    // timeout this only warns and still returns the page, leaving later checks to fail.
    NewGoodsDetailViewController *openLoaded(const QJsonObject &goods = ::goods(0, QStringLiteral("<p>好</p>")))
    {
        m_server.setJson("/goods/detail", goods);
        m_screens.open();
        auto *page = new NewGoodsDetailViewController;
        page->setGoodsID(QStringLiteral("g1"));
        m_screens.push(page);
        if (!QTest::qWaitFor([page] { return page->goodsModel().has_value(); }, TestSupport::waitMs))
            qWarning("the goods page did not load");
        return page;
    }

    // Tells the tabs apart by the first cell of the last section: an empty cell type reads as
    // details, any other as consultations, and no sections at all gives an empty string.
    static QString lastSectionType(NewGoodsDetailViewController *page)
    {
        const GoodsPageSections &sections = page->dataSourceArray();
        const int last = sections.numberOfSections() - 1;
        if (last < 0)
            return {};
        return sections.cellType(IndexPath(last, 0)).isEmpty() ? QStringLiteral("details")
                                                                 : QStringLiteral("consultations");
    }

    // The tab header, scrolled into view; null when it does not come.
    static DetailTabHeader *header(NewGoodsDetailViewController *page)
    {
        // Scrolls the table so section 1's header reaches the top; the tab header is only waited
        // for after that, since it is not expected to exist while off screen.
        TableView *table = page->tableView();
        table->setContentOffset(QPointF(0, table->rectForHeaderInSection(1).y()));
        if (!QTest::qWaitFor([page] { return page->tabHeader() != nullptr; }, TestSupport::waitMs))
            return nullptr;
        return page->tabHeader();
    }

    // Switches as a person does: a tap on the tab header's button.
    static void tapTab(NewGoodsDetailViewController *page, int index)
    {
        DetailTabHeader *shown = header(page);
        QVERIFY(shown);
        // Index 0 is the details tab and index 1 the consultations tab, as every test uses them.
        QTest::mouseClick(shown->button(index), Qt::LeftButton);
    }

    // Switches to the consultations and waits for the page that comes.
    void openConsultations(NewGoodsDetailViewController *page, int count = 1)
    {
        // Waits for the server to answer and then for at least count consultations, so a page
        // already holding more still passes.
        tapTab(page, 1);
        QVERIFY(m_server.waitForAnswer("/counse/index"));
        QVERIFY(QTest::qWaitFor([page, count] { return page->consultations().consults().size() >= count; }, TestSupport::waitMs));
    }

    // The description frame keeps zero height until a usable height script answer has been
    // applied.
    static bool footerSized(NewGoodsDetailViewController *page)
    {
        return page->webViewFrame().height() > 0;
    }

private slots:
    void initTestCase()
    {
        // The factory stays for the whole run, so every web view the page builds in any test is a
        // DescriptionWebView.
        QVERIFY(TestSupport::serveShop(m_server));
        WebView::setFactory([](QWidget *parent) { return new DescriptionWebView(parent); });
    }

    void cleanupTestCase()
    {
        // An empty factory is passed to end the replacement once all tests have run.
        WebView::setFactory({});
    }

    void init()
    {
        // Each test starts online, signed out and with a height of 640; removing the consultations
        // reply keeps one test's reply from answering the next.
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        Config::currentConfig().setToken(QString());
        DescriptionWebView::contentHeight = 640;
        m_server.removeReply("/counse/index");
        QVERIFY(TestSupport::freshRecord(m_server));
    }

    void cleanup()
    {
        // Closing the screens makes each test open a new navigation and page.
        m_screens.close();
    }

    // Rows fill two per line, 25 high each: none gives 0, one gives one line of 25, five gives
    // three lines of 75.
    void parameterGridTakesTwoPerLine_data()
    {
        QTest::addColumn<int>("parameters");
        QTest::addColumn<int>("gridHeight");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 25;
        QTest::newRow("five") << 5 << 75;
    }

    // For five parameters, label 3 sits at (half, 25) and label 4 at (0, 50); the web view starts
    // right under the grid, at its height.
    void parameterGridTakesTwoPerLine()
    {
        QFETCH(int, parameters);
        QFETCH(int, gridHeight);
        NewGoodsDetailViewController *page = openLoaded(goods(parameters, QString()));
        QWidget *grid = page->detailView();
        QCOMPARE(grid->height(), gridHeight);
        QCOMPARE(page->webView()->y(), gridHeight);
        const QList<QLabel *> labels = grid->findChildren<QLabel *>();
        QCOMPARE(labels.size(), parameters);
        const int half = Screen::width() / 2;
        for (int i = 0; i < parameters; ++i) {
            QLabel *label = labels.at(i);
            QCOMPARE(label->text(), QString("名%1:值%1").arg(i));
            QCOMPARE(label->geometry(), QRect((i % 2) * half, (i / 2) * 25, half, 25));
        }
        // The footer as built, and it is the table's.
        QCOMPARE(page->tableView()->tableFooterView(), page->tableFootView());
        QCOMPARE(page->tableFootView()->height(), 320);
    }

    void descriptionSizesTheFooterOnceLoaded()
    {
        // 900.4 comes out as 901 in the frame; three parameters take two lines, putting the web
        // view at y 50, the image at 50 + 901 = 951 with height 143, and the footer at 951 + 143 =
        // 1094.
        DescriptionWebView::contentHeight = 900.4;
        NewGoodsDetailViewController *page = openLoaded(goods(3, QStringLiteral("<p>好<img src='a.jpg'></p>")));
        QVERIFY(DescriptionWebView::last);
        // The server's HTML is content: its own script does not run, its links open outside.
        QVERIFY(DescriptionWebView::last->isContentOnly());
        // The page appends a style that fits images to the width, and passes an empty base URL.
        QCOMPARE(DescriptionWebView::last->htmls,
                 QStringList{"<p>好<img src='a.jpg'></p><style>img{width:100%}</style>"});
        QCOMPARE(DescriptionWebView::last->baseUrls, QList<QUrl>{QUrl()});
        // Both loadFinished and the script answer arrive from the event loop, so the size can only
        // be checked after waiting.
        QVERIFY(QTest::qWaitFor([page] { return footerSized(page); }, TestSupport::waitMs));
        QCOMPARE(page->webViewFrame(), QRect(0, 50, Screen::width(), 901));
        QCOMPARE(page->webView()->geometry(), page->webViewFrame());
        QVERIFY(page->directionImage()->isVisibleTo(page->tableFootView()));
        QCOMPARE(page->directionImage()->geometry(), QRect(0, 951, Screen::width(), 143));
        QCOMPARE(page->tableFootView()->height(), 951 + 143);
        QCOMPARE(page->tableView()->tableFooterView(), page->tableFootView());
    }

    void aDescriptionWithoutUsableHeightKeepsTheFooterAsBuilt_data()
    {
        QTest::addColumn<QVariant>("height");
        // An invalid height pairs with empty content, so no HTML and no script happen; the other
        // rows load "<p>x</p>" and answer the script with an unusable height.
        QTest::newRow("empty content") << QVariant(); // nothing loaded at all
        QTest::newRow("not a number") << QVariant(QStringLiteral("tall"));
        QTest::newRow("negative") << QVariant(-5);
        QTest::newRow("infinite") << QVariant(qInf());
    }

    void aDescriptionWithoutUsableHeightKeepsTheFooterAsBuilt()
    {
        QFETCH(QVariant, height);
        DescriptionWebView::contentHeight = height;
        NewGoodsDetailViewController *page = openLoaded(goods(0, height.isValid() ? "<p>x</p>" : ""));
        // With content, the wait lasts until the height script has been asked, so the checks below
        // follow its answer; a server round trip passes before them.
        if (height.isValid())
            QVERIFY(QTest::qWaitFor([] { return DescriptionWebView::last && !DescriptionWebView::last->scripts.isEmpty(); }, TestSupport::waitMs));
        else
            QCOMPARE(DescriptionWebView::last->htmls.size(), 0);
        QVERIFY(roundTrip(m_server));
        QCOMPARE(page->webViewFrame().height(), 0);
        QVERIFY(!page->directionImage()->isVisibleTo(page->tableFootView()));
        QCOMPARE(page->tableFootView()->height(), 320);
        // Back and forth between the tabs leaves it as it was.
        m_server.setJson("/counse/index", consultPage(1, 1, 1));
        openConsultations(page);
        tapTab(page, 0);
        QCOMPARE(page->tableView()->tableFooterView(), page->tableFootView());
        QCOMPARE(page->tableFootView()->height(), 320);
    }

    void aHugeDescriptionIsCapped()
    {
        // 1e12 would make a frame far taller than the page allows, so the height must come out as
        // maxDescriptionHeight.
        DescriptionWebView::contentHeight = 1e12;
        NewGoodsDetailViewController *page = openLoaded();
        QVERIFY(QTest::qWaitFor([page] { return footerSized(page); }, TestSupport::waitMs));
        QCOMPARE(page->webViewFrame().height(), NewGoodsDetailViewController::maxDescriptionHeight);
    }

    void consultationsLoadOnFirstSwitchAndPage()
    {
        NewGoodsDetailViewController *page = openLoaded();
        QVERIFY(QTest::qWaitFor([page] { return footerSized(page); }, TestSupport::waitMs));
        QCOMPARE(page->seletedIndex(), 0);
        QCOMPARE(lastSectionType(page), QStringLiteral("details"));
        // Page one of two with three entries, so the load-more footer must show afterwards.
        m_server.setJson("/counse/index", consultPage(1, 2, 3));
        openConsultations(page, 3);
        RecordedRequest request = m_server.lastRequest("/counse/index");
        QCOMPARE(request.query.value("product_id"), QStringLiteral("g1"));
        QCOMPARE(request.query.value("page"), QStringLiteral("1"));
        QCOMPARE(page->seletedIndex(), 1);
        // A tap on the tab already shown must neither ask again nor move the indicator, which
        // stays at button 1's x.
        tapTab(page, 1); // already shown: nothing happens
        QVERIFY(header(page));
        QCOMPARE(header(page)->button(1)->isChecked(), true);
        QCOMPARE(header(page)->button(0)->isChecked(), false);
        QCOMPARE(header(page)->indicator()->x(), header(page)->button(1)->x());

        // The "发起咨询" row, then one row per consultation as high as its blocks.
        const GoodsPageSections &sections = page->dataSourceArray();
        // One "发起咨询" row plus three consultations gives four rows; that first row is 44 high and
        // each consultation row is its content height plus reply height plus 71.
        QCOMPARE(sections.numberOfRows(1), 4);
        QCOMPARE(sections.cellType(IndexPath(1, 0)), QStringLiteral("ConsultCellFirst"));
        QCOMPARE(sections.rowHeight(IndexPath(1, 0)), 44.0);
        for (int i = 1; i <= 3; ++i) {
            const ConsultModel consult = page->consultations().consults().at(i - 1);
            QCOMPARE(sections.cellType(IndexPath(1, i)), QStringLiteral("ConsultCell"));
            QCOMPARE(sections.rowHeight(IndexPath(1, i)), consult.contentHeight() + consult.replyHeight() + 71);
            // Row i maps back to the consultation with id i, since the page listed ids 1 to 3 in
            // order.
            QCOMPARE(GoodsPageSections::consultOf(sections.row(IndexPath(1, i))).ID(), QString::number(i));
        }
        auto *cell = qobject_cast<ConsultCell *>(page->tableView()->cellForRowAtIndexPath(IndexPath(1, 1)));
        QVERIFY(cell);
        QCOMPARE(cell->model().ID(), QStringLiteral("1"));
        QCOMPARE(page->consultations().currentPage(), 1);
        QCOMPARE(page->consultations().pages(), 2);
        QVERIFY(!page->loadMoreFooter()->isHidden());
        // On this tab the table's footer is the load-more one, with almost no height, not the
        // details footer.
        QVERIFY(page->tableView()->tableFooterView() != page->tableFootView());
        QVERIFY(page->tableView()->tableFooterView()->height() < 1);

        // The load-more footer asks for the next page; the last page hides it.
        m_server.setJson("/counse/index", consultPage(2, 2, 2, 4));
        page->loadMoreFooter()->beginRefreshing();
        QVERIFY(m_server.waitForAnswer("/counse/index", 2));
        QVERIFY(QTest::qWaitFor([page] { return page->consultations().consults().size() == 5; }, TestSupport::waitMs));
        QCOMPARE(m_server.lastRequest("/counse/index").query.value("page"), QStringLiteral("2"));
        QCOMPARE(page->consultations().currentPage(), 2);
        QVERIFY(page->loadMoreFooter()->isHidden());
        QVERIFY(!page->loadMoreFooter()->isRefreshing());
        QCOMPARE(page->dataSourceArray().numberOfRows(1), 6);

        // Back and forth keeps what is loaded and asks for nothing.
        tapTab(page, 0);
        QCOMPARE(lastSectionType(page), QStringLiteral("details"));
        QCOMPARE(page->tableView()->tableFooterView(), page->tableFootView());
        QVERIFY(page->loadMoreFooter()->isHidden());
        tapTab(page, 1);
        QCOMPARE(lastSectionType(page), QStringLiteral("consultations"));
        QCOMPARE(page->dataSourceArray().numberOfRows(1), 6);
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/counse/index"), 2);
    }

    void aSecondSwitchWhileThePageIsOnItsWayAsksOnce()
    {
        NewGoodsDetailViewController *page = openLoaded();
        // The 200 ms delay keeps the request open while the tabs are tapped; the second switch
        // must not send another request.
        m_server.setReply("/counse/index", FakeReply::envelope(consultPage(1, 1, 2)).withDelay(200));
        tapTab(page, 1);
        QVERIFY(m_server.waitForRequest("/counse/index"));
        // Nothing changes until the reply.
        QCOMPARE(lastSectionType(page), QStringLiteral("details"));
        tapTab(page, 0);
        tapTab(page, 1);
        QVERIFY(QTest::qWaitFor([page] { return page->consultations().consults().size() == 2; }, TestSupport::waitMs));
        QCOMPARE(lastSectionType(page), QStringLiteral("consultations"));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/counse/index"), 1);
        // "page" equal to "pages": no more to load.
        QVERIFY(page->loadMoreFooter()->isHidden());
    }

    void aReplyAfterSwitchingBackLeavesTheDetails()
    {
        NewGoodsDetailViewController *page = openLoaded();
        QVERIFY(QTest::qWaitFor([page] { return footerSized(page); }, TestSupport::waitMs));
        // Three pages reported, so once the consultations show the load-more footer must be
        // visible; before that, on details, it stays hidden.
        m_server.setReply("/counse/index", FakeReply::envelope(consultPage(1, 3, 2)).withDelay(200));
        tapTab(page, 1);
        QVERIFY(m_server.waitForRequest("/counse/index"));
        tapTab(page, 0);
        QVERIFY(m_server.waitForAnswer("/counse/index"));
        QVERIFY(QTest::qWaitFor([page] { return page->consultations().consults().size() == 2; }, TestSupport::waitMs));
        QCOMPARE(page->seletedIndex(), 0);
        QCOMPARE(lastSectionType(page), QStringLiteral("details"));
        QCOMPARE(page->tableView()->tableFooterView(), page->tableFootView());
        QVERIFY(page->loadMoreFooter()->isHidden());
        // Kept for later: the consultations show without another request.
        tapTab(page, 1);
        QCOMPARE(lastSectionType(page), QStringLiteral("consultations"));
        QVERIFY(!page->loadMoreFooter()->isHidden());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/counse/index"), 1);
    }

    // The footer is forced visible and refreshed on the details tab; it must stop refreshing at
    // once and send nothing beyond the first page.
    void loadMoreOnTheDetailsTabAsksNothing()
    {
        NewGoodsDetailViewController *page = openLoaded();
        m_server.setJson("/counse/index", consultPage(1, 3, 1));
        openConsultations(page);
        tapTab(page, 0);
        page->loadMoreFooter()->setHidden(false);
        page->loadMoreFooter()->beginRefreshing();
        QVERIFY(!page->loadMoreFooter()->isRefreshing());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/counse/index"), 1);
    }

    // A further page that does not come says so, ends the footer and keeps the rows.
    void failedPagesEndTheFooterAndKeepTheRows_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("requests");
        const QString failure = QStringLiteral("网络或数据错误！");
        // A refusal with words toasts those words; without words it toasts "数据加载失败"; network, null
        // list, HTML and cut replies toast the general failure; offline sends no request, so the
        // count stays at 1.
        QTest::newRow("refused") << FakeReply::envelope("请稍后再试", "error") << true << "请稍后再试" << 2;
        QTest::newRow("refused without words") << FakeReply::envelope(QJsonValue(), "error") << true << "数据加载失败" << 2;
        QTest::newRow("network") << FakeReply::dropped() << true << failure << 2;
        QTest::newRow("null list") << FakeReply::envelope(json("{'page':2,'pages':3,'list':null}")) << true << failure << 2;
        QTest::newRow("HTML") << FakeReply::text("<html></html>", "text/html") << true << failure << 2;
        QTest::newRow("cut") << FakeReply::text("{\"status\":\"ok\",\"msg\":{\"list\":[", "application/json") << true
                             << failure << 2;
        QTest::newRow("offline") << FakeReply::dropped() << false << kOffline << 1;
    }

    void failedPagesEndTheFooterAndKeepTheRows()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, online);
        QFETCH(QString, toast);
        QFETCH(int, requests);
        NewGoodsDetailViewController *page = openLoaded();
        m_server.setJson("/counse/index", consultPage(1, 3, 2));
        openConsultations(page, 2);
        m_server.setReply("/counse/index", reply);
        // Going offline only after the first page loaded means only the further page meets the
        // outage.
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        // After any failure the first two consultations, page 1 and three rows remain, and no HUD
        // is left showing.
        page->loadMoreFooter()->beginRefreshing();
        QVERIFY(QTest::qWaitFor([page] { return !page->loadMoreFooter()->isRefreshing(); }, TestSupport::waitMs));
        QCOMPARE(toastText(page), toast);
        QCOMPARE(page->consultations().consults().size(), 2);
        QCOMPARE(page->consultations().currentPage(), 1);
        QCOMPARE(page->dataSourceArray().numberOfRows(1), 3);
        QVERIFY(!page->HUD() || !page->HUD()->isShowing());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/counse/index"), requests);
    }

    // The first page failing says so instead of leaving the tab blank; asking again later works.
    void aFailedFirstPageSaysSo()
    {
        NewGoodsDetailViewController *page = openLoaded();
        // A dropped first page leaves no consultations, yet the tab still switches, with the
        // failure label as the table footer.
        m_server.setReply("/counse/index", FakeReply::dropped());
        tapTab(page, 1);
        QVERIFY(m_server.waitForAnswer("/counse/index"));
        ZOV_TRY_COMPARE(toastText(page), QStringLiteral("网络或数据错误！"));
        QVERIFY(!page->HUD()->isShowing());
        QVERIFY(page->consultations().consults().isEmpty());
        // The tab the member chose shows, with its failure in place of "暂无数据".
        QCOMPARE(lastSectionType(page), QStringLiteral("consultations"));
        auto *failure = qobject_cast<QLabel *>(page->tableView()->tableFooterView());
        QVERIFY(failure);
        QCOMPARE(failure->objectName(), QStringLiteral("consultFailedLabel"));
        QCOMPARE(failure->text(), QStringLiteral("数据加载失败"));
        QVERIFY(page->loadMoreFooter()->isHidden());

        // Switching away and back after a failure asks again, so the second request's one entry
        // shows.
        m_server.setJson("/counse/index", consultPage(1, 1, 1));
        tapTab(page, 0);
        tapTab(page, 1);
        ZOV_TRY_COMPARE(page->consultations().consults().size(), 1);
        QCOMPARE(lastSectionType(page), QStringLiteral("consultations"));
        QCOMPARE(m_server.requestCount("/counse/index"), 2);
    }

    // A goods that nobody asked about says so under "发起咨询"; one with questions shows them only.
    void noConsultationsSayNoData_data()
    {
        // With none the footer is the "暂无数据" label; with two there is no such label and only the
        // rows show.
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("two") << 2;
    }
    void noConsultationsSayNoData()
    {
        QFETCH(int, count);
        NewGoodsDetailViewController *page = openLoaded();
        m_server.setJson("/counse/index", consultPage(1, 1, count));
        tapTab(page, 1);
        QVERIFY(m_server.waitForAnswer("/counse/index"));
        ZOV_TRY_COMPARE(lastSectionType(page), QStringLiteral("consultations"));
        QCOMPARE(page->dataSourceArray().numberOfRows(1), 1 + count);
        auto *none = qobject_cast<QLabel *>(page->tableView()->tableFooterView());
        QCOMPARE(none != nullptr, count == 0);
        if (none) {
            QCOMPARE(none->text(), QStringLiteral("暂无数据"));
            QCOMPARE(none->objectName(), QStringLiteral("noConsultLabel"));
        }
        QCOMPARE(toastText(page), QString());
    }

    void oddPagingNeverLoadsForever_data()
    {
        QTest::addColumn<QJsonValue>("pages");
        QTest::addColumn<bool>("footerHidden");
        // Zero, missing and fractional page counts must hide the footer, so loading never repeats;
        // the string "4" counts as more pages.
        QTest::newRow("no pages") << QJsonValue(0) << true;
        QTest::newRow("missing") << QJsonValue() << true;
        QTest::newRow("fewer than the page") << QJsonValue(0.5) << true;
        QTest::newRow("more") << QJsonValue("4") << false;
    }

    void oddPagingNeverLoadsForever()
    {
        QFETCH(QJsonValue, pages);
        QFETCH(bool, footerHidden);
        NewGoodsDetailViewController *page = openLoaded();
        // An empty first page whose pages value each row replaces, leaving only the "发起咨询" row.
        QJsonObject reply = consultPage(1, 0, 0);
        reply["pages"] = pages;
        m_server.setJson("/counse/index", reply);
        tapTab(page, 1);
        QVERIFY(m_server.waitForAnswer("/counse/index"));
        QVERIFY(QTest::qWaitFor([page] { return lastSectionType(page) == "consultations"; }, TestSupport::waitMs));
        QCOMPARE(page->dataSourceArray().numberOfRows(1), 1);
        QCOMPARE(page->loadMoreFooter()->isHidden(), footerHidden);
    }

    void tappingTheShownTabChangesNothing()
    {
        NewGoodsDetailViewController *page = openLoaded();
        QVERIFY(QTest::qWaitFor([page] { return footerSized(page); }, TestSupport::waitMs));
        QVERIFY(header(page));
        // The indicator's geometry is kept to prove the tap on tab 0 neither moves it nor sends a
        // request.
        const QRect indicator = header(page)->indicator()->geometry();
        tapTab(page, 0);
        QCOMPARE(page->seletedIndex(), 0);
        QCOMPARE(header(page)->button(0)->isChecked(), true);
        QCOMPARE(header(page)->indicator()->geometry(), indicator);
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/counse/index"), 0);
    }

    void leavingWhileAPageIsOnItsWayIsSafe()
    {
        NewGoodsDetailViewController *page = openLoaded();
        // The screen is popped while the delayed reply is still open; the test passes when the
        // reply lands and the network goes quiet with no crash.
        m_server.setReply("/counse/index", FakeReply::envelope(consultPage(1, 1, 1)).withDelay(200));
        tapTab(page, 1);
        QVERIFY(m_server.waitForRequest("/counse/index"));
        m_screens.pop();
        QVERIFY(m_server.waitForAnswer("/counse/index"));
        QVERIFY(TestSupport::networkQuiet());
    }

    // The goods loaded again while a page of its consultations is on its way: that page is of the
    // goods before, shown nowhere, and does not hold up the first page of the goods now shown.
    void aPageAskedBeforeTheGoodsLoadedAgainIsDropped()
    {
        NewGoodsDetailViewController *page = openLoaded();
        // The first queued reply is delayed and claims two pages; the second answers at once with
        // only id 7, so any trace of ids 1 or 2 means the old page leaked.
        m_server.enqueueReply("/counse/index", FakeReply::envelope(consultPage(1, 2, 2)).withDelay(400));
        m_server.enqueueReply("/counse/index", FakeReply::envelope(consultPage(1, 1, 1, 7)));
        tapTab(page, 1);
        QVERIFY(m_server.waitForRequest("/counse/index"));
        // Reloading the goods sends a second detail request, whose answer returns the page to the
        // details tab.
        page->goodsDetail();
        QVERIFY(m_server.waitForAnswer("/goods/detail", 2));
        ZOV_TRY_COMPARE(page->seletedIndex(), 0);
        QCOMPARE(lastSectionType(page), QStringLiteral("details"));

        // The new switch sends a second request; only its id 7 shows, with page 1 of 1 hiding the
        // footer and no toast.
        tapTab(page, 1);
        QVERIFY(m_server.waitForRequest("/counse/index", TestSupport::waitMs, 2));
        QVERIFY(m_server.waitForAnswer("/counse/index", 2));
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount("/counse/index"), 2);
        QCOMPARE(page->consultations().consults().size(), 1);
        QCOMPARE(page->consultations().consults().constFirst().ID(), QStringLiteral("7"));
        QCOMPARE(lastSectionType(page), QStringLiteral("consultations"));
        QCOMPARE(page->dataSourceArray().numberOfRows(1), 2);
        QVERIFY(page->loadMoreFooter()->isHidden());
        QCOMPARE(toastText(page), QString());
    }

    void startConsultingOpensTheFormOrTheSignIn_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }

    void startConsultingOpensTheFormOrTheSignIn()
    {
        QFETCH(bool, signedIn);
        // The token "t" stands for signed in and an empty token for signed out.
        Config::currentConfig().setToken(signedIn ? QStringLiteral("t") : QString());
        NewGoodsDetailViewController *page = openLoaded();
        m_server.setJson("/counse/index", consultPage(1, 1, 0));
        tapTab(page, 1);
        QVERIFY(QTest::qWaitFor([page] { return lastSectionType(page) == "consultations"; }, TestSupport::waitMs));
        auto *first = qobject_cast<ConsultCellFirst *>(page->tableView()->cellForRowAtIndexPath(IndexPath(1, 0)));
        QVERIFY(first);
        QTest::mouseClick(first->consultButton(), Qt::LeftButton);
        // Tapping the consult button pushes one more screen, so the wait is for a third entry on
        // the stack.
        QVERIFY(QTest::qWaitFor([this] { return m_screens.nav()->viewControllers().size() == 3; }, TestSupport::waitMs));
        ViewController *top = m_screens.nav()->topViewController();
        if (signedIn) {
            auto *form = qobject_cast<StarConsultViewController *>(top);
            QVERIFY(form);
            QCOMPARE(form->goodsId(), QStringLiteral("g1"));
        } else {
            // The sign-in screen, or its placeholder where it is not built in.
            auto *pending = qobject_cast<PendingScreen *>(top);
            // When no placeholder was pushed, the pushed screen's class name is compared instead.
            QCOMPARE(pending ? pending->screenName() : QString::fromLatin1(top->metaObject()->className()),
                     QStringLiteral("LoginViewController"));
        }
    }
};

ZOV_TEST_MAIN(TestGoodsPageTabs)
#include "tst_GoodsPageTabs.moc"
