// The search and the code scanner, reached from the category tab of the application's root as a
// shopper would, against the fake shop: the search over the tab with hot words and history,
// typing with suggestions, a suggestion searched, its list and back, the history kept and
// cleared; then one session at the scanner holding up one code after another.
#include "road/AppRoot.h"
#include "support/CodePictures.h"
#include "support/FakeCamera.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "catalogue/ClassViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "catalogue/QRCodeViewController.h"
#include "catalogue/SearchCollectionView.h"
#include "catalogue/SearchCollectionViewModel.h"
#include "catalogue/SearchHistoryDAO.h"
#include "catalogue/SearchViewController.h"
#include "core/DAO.h"
#include "core/MemberSession.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

using namespace TestSupport;

namespace {
const QStringList kHotWords{QStringLiteral("奶粉"), QStringLiteral("面膜"), QStringLiteral("纸尿裤")};
const QString kShopDomain = QStringLiteral("zovmarket.example");

// Suggestions name the text they answer; the answer for "slow" comes late, after later ones.
FakeReply suggestionsFor(const RecordedRequest &request)
{
    const QString text = request.query.value(QStringLiteral("keyword"));
    FakeReply reply = FakeReply::envelope(QJsonObject{{"list", QJsonArray{text + " 1段", text + " 2段"}}});
    if (text == QLatin1String("slow"))
        reply.withDelay(300);
    return reply;
}

// Two sample barcodes: one the shop sells, one it does not know.
FakeReply barcodeLookup(const RecordedRequest &request)
{
    if (request.query.value(QStringLiteral("number")) == QLatin1String("6901234567892"))
        return FakeReply::envelope(QStringLiteral("1001"));
    return FakeReply::envelope(QStringLiteral("没有找到该商品"), QStringLiteral("error"));
}



QStringList storedHistory()
{
    return SearchHistoryDAO().getLastestTwentyKeywords().value_or(QStringList{QStringLiteral("<unreadable>")});
}

AlertView *openAlert()
{
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}
} // namespace

class TestSearchRoad : public QObject
{
    Q_OBJECT

    FakeShopServer server;
    Road::AppRoot app;
    QList<QUrl> opened;

    ClassViewController *openCategories()
    {
        Road::storeSession(QStringLiteral("tok-9"), MemberSession::PasswordSession);
        app.launch();
        if (!app.tapTab(2))
            return nullptr;
        return app.topAs<ClassViewController>();
    }

private slots:
    void initTestCase()
    {
        qputenv("ZOV_COOKIE_DOMAIN", kShopDomain.toUtf8());
        QVERIFY(serveShop(server));
        QVERIFY(DAO::createTablesNeeded()); // as the launch does
        Application::shared().setUrlOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    void init()
    {
        Screen::setMainSize(QSize(375, 667));
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        opened.clear();
        QVERIFY(SearchHistoryDAO().deleteAllSearchKeywordsFromDB());
        QVERIFY(freshRecord(server));
        server.setJson("/attr/category", QJsonArray{});
        server.setJson("/hotwords/index", QJsonArray::fromStringList(kHotWords));
        server.setHandler("/goods/search/fuzzy", suggestionsFor);
        server.setJson("/goods/search", QJsonObject{{"page", 1}, {"pages", 1}, {"list", QJsonArray{}}});
        server.setHandler("/goods/barcode", barcodeLookup);
    }

    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        app.close();
    }

    // Category tab → search bar → the overlay with hot words and history → typing (one suggestion
    // request per text, the late answer to an older text dropped) → a suggestion tapped → its list
    // → back to the tab, the overlay closed → the keyword first in the history → "清空历史搜索".
    void searchRoad()
    {
        QVERIFY(SearchHistoryDAO().addKeywordToDB(QStringLiteral("旧词")));
        ClassViewController *tab = openCategories();
        QVERIFY(tab);
        Window::keyWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window::keyWindow()));
        QLineEdit *bar = tab->searchBar();
        QTest::mouseClick(bar, Qt::LeftButton);
        SearchViewController *search = tab->searchViewController();
        QVERIFY(search->view()->isVisible());
        QCOMPARE(app.top(), static_cast<ViewController *>(tab));
        QVERIFY(!tab->scanButton());
        QVERIFY(tab->cancelButton() && tab->cancelButton()->isVisible());
        SearchCollectionView *grid = search->searchCollentionView();
        QVERIFY(server.waitForAnswer("/hotwords/index"));
        ZOV_TRY_COMPARE(Road::searchWords(grid, 0), kHotWords);
        QCOMPARE(Road::searchWords(grid, 1), QStringList{"旧词"});
        QVERIFY(grid->clearButton() && grid->clearButton()->isVisible());

        QVERIFY(bar->isVisible());
        QTest::keyClicks(bar, QStringLiteral("slow"));
        QTest::keyClicks(bar, QStringLiteral("er"));
        QVERIFY(server.waitForAnswer("/goods/search/fuzzy", 6));
        QVERIFY(roundTrip(server)); // the late answer for "slow" has been read too
        QStringList asked;
        for (const RecordedRequest &r : server.requests("/goods/search/fuzzy"))
            asked << r.query.value("keyword");
        asked.sort();
        QCOMPARE(asked, (QStringList{"s", "sl", "slo", "slow", "slowe", "slower"}));
        QCOMPARE(Road::searchWords(grid, 0), (QStringList{"slower 1段", "slower 2段"}));

        // The member taps a suggestion: its list covers the tab, which closes its search.
        QVERIFY(Road::tapSearchWord(grid, 0, QStringLiteral("slower 2段")));
        auto *list = app.topAs<GoodsListViewController>();
        QVERIFY(list);
        QCOMPARE(list->sourceType(), GoodsListQuery::SourceType::Keyword);
        QCOMPARE(list->searchBar()->text(), QString("slower 2段"));
        QVERIFY(server.waitForAnswer("/goods/search"));
        QCOMPARE(server.lastRequest("/goods/search").query.value("keyword"), QString("slower 2段"));

        // Back: the tab as it was before the search, the keyword first in the store.
        app.back();
        QCOMPARE(app.top(), static_cast<ViewController *>(tab));
        QVERIFY(!search->view()->isVisible());
        QCOMPARE(bar->text(), QString());
        QVERIFY(tab->logoItem() && tab->logoItem()->isVisible());
        QVERIFY(tab->scanButton() && tab->scanButton()->isVisible());
        QCOMPARE(storedHistory(), (QStringList{"slower 2段", "旧词"}));

        // A new search shows hot words and the history again.
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(search->view()->isVisible());
        QCOMPARE(Road::searchWords(grid, 0), kHotWords);
        QCOMPARE(Road::searchWords(grid, 1), (QStringList{"slower 2段", "旧词"}));

        QTest::mouseClick(grid->clearButton(), Qt::LeftButton);
        QCOMPARE(grid->numberOfSections(grid), 1);
        QCOMPARE(Road::searchWords(grid, 0), kHotWords);
        QCOMPARE(storedHistory(), QStringList());

        // " 取消 " and a search again: still without history, the hot words kept.
        QTest::mouseClick(tab->cancelButton(), Qt::LeftButton);
        QVERIFY(!search->view()->isVisible());
        QTest::mouseClick(bar, Qt::LeftButton);
        QVERIFY(search->view()->isVisible());
        QCOMPARE(Road::searchWords(grid, 0), kHotWords);
        QCOMPARE(grid->numberOfSections(grid), 1);
        QCOMPARE(server.requestCount("/hotwords/index"), 1);
    }

    // Category tab → scan button → one code after another held before the camera, and what each
    // opens; after each the member comes back to the scanner, which reads the next.
    void scannerTable()
    {
        FakeCamera camera;
        ClassViewController *tab = openCategories();
        QVERIFY(tab);
        QTest::mouseClick(tab->scanButton(), Qt::LeftButton);
        auto *scanner = app.topAs<QRCodeViewController>();
        QVERIFY(scanner);
        QVERIFY(camera.view() && camera.view()->isActive());

        const struct {
            CodeKind kind;
            const char *text;
            const char *opens; // "goods <id>", "alert <message>", "url <address>"
            int lookups;       // "/goods/barcode" requests so far
        } codes[] = {
            {CodeKind::EAN13, "6901234567892", "goods 1001", 1},
            {CodeKind::EAN13, "4006381333931", "alert 没有找到该商品", 2},
            {CodeKind::QRCode, "http://www.zovmarket.example/product?id=2002", "goods 2002", 2},
            {CodeKind::QRCode, "http://www.zovmarket.example/aboutus", "url http://www.zovmarket.example/aboutus", 2},
            {CodeKind::QRCode, "https://zovmarket.example.evil.example/product?id=3",
             "alert https://zovmarket.example.evil.example/product?id=3", 2},
            {CodeKind::QRCode, "悦选坊 会员卡 0042", "alert 悦选坊 会员卡 0042", 2},
        };
        for (const auto &code : codes) {
            const QString text = QString::fromUtf8(code.text);
            const QString opens = QString::fromUtf8(code.opens);
            QVERIFY2(!scanner->hasCodeNotHandle(), code.text);
            const QRect square = QRCodeViewController::scanRect(scanner->view()->width());
            const QImage picture = codePicture(code.kind, text, code.kind == CodeKind::QRCode ? QSize(220, 220)
                                                                                              : QSize(250, 110));
            QVERIFY(!picture.isNull());
            QVERIFY(camera.view()->feed(
                frameWith(picture, scanner->view()->size(), square.center() - picture.rect().center())));
            QVERIFY(roundTrip(server));
            QCOMPARE(server.requestCount("/goods/barcode"), code.lookups);

            if (opens.startsWith("goods ")) {
                auto *goods = app.topAs<NewGoodsDetailViewController>();
                QVERIFY2(goods, code.text);
                QCOMPARE(goods->goodsID(), opens.mid(6));
                QVERIFY(!camera.view()->isActive());
                app.back();
                QCOMPARE(app.top(), static_cast<ViewController *>(scanner));
                QVERIFY(camera.view()->isActive());
            } else if (opens.startsWith("alert ")) {
                AlertView *alert = openAlert();
                QVERIFY2(alert, code.text);
                QCOMPARE(alert->message(), opens.mid(6));
                QCOMPARE(app.top(), static_cast<ViewController *>(scanner));
                alert->buttonAtIndex(0)->click(); // "取消"
                settle();
            } else {
                QCOMPARE(opened, QList<QUrl>{QUrl(opens.mid(4))});
                QCOMPARE(app.top(), static_cast<ViewController *>(scanner));
                ZOV_TRY_VERIFY(!scanner->hasCodeNotHandle());
            }
        }
        QCOMPARE(server.lastRequest("/goods/barcode").query.value("number"), QString("4006381333931"));
        QCOMPARE(opened.size(), 1);

        // The scanner's back button leaves for the category tab and stops the camera.
        QPointer<QRCodeViewController> guard(scanner);
        qobject_cast<QAbstractButton *>(scanner->backButton())->click();
        app.top();
        settle();
        QVERIFY(guard.isNull());
        QCOMPARE(app.top(), static_cast<ViewController *>(tab));
        QVERIFY(!camera.view());
    }
};

ZOV_TEST_MAIN(TestSearchRoad)
#include "tst_SearchRoad.moc"
