// The shop's web pages without an engine: the page address, the bridge's twelve calls and their
// checks, back and close, title, progress and share; the plain page's spinner and offline toast.

#include "account/LoginViewController.h"
#include "app/ScreenTable.h"
#include "core/ShareView.h"
#include "member/DetailViewController.h"
#include "member/MyCollectViewController.h"
#include "member/OrderViewController.h"
#include "catalogue/GoodsListViewController.h"
#include "core/Config.h"
#include "support/PendingScreen.h"
#include "core/ServerConfig.h"
#include "core/MainTabs.h"
#include "platform/ui/TabBarController.h"
#include "core/WebViewController.h"
#include "core/ZOVJsObjCModel.h"
#include "core/ZOVWebViewController.h"
#include "goods/NewGoodsDetailViewController.h"
#include "member/MyViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/Screen.h"
#include "support/FakeWebView.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

using TestSupport::ScreenFixture;
using TestSupport::settle;
using TestSupport::toastText;

class TestWebPages : public QObject
{
    Q_OBJECT

    ScreenFixture m_screens;
    // The shop's base address, exported as ZOV_MOBILE_WEB_BASE_URL in initTestCase. Pages build
    // their addresses from it, and the origin checks compare scheme, host and port against it.
    const QString shop = QStringLiteral("http://127.0.0.1:8123");

    // An empty token stands for signed out; init passes an empty string so each test starts signed
    // out unless it signs in.
    void signIn(const QString &token) { Config::currentConfig().setToken(token); }

    // A web page pushed over the fixture's root, its page on the shop's site.
    ZOVWebViewController *openPage(const QString &path = QStringLiteral("/act"), int type = 0)
    {
        // Construction alone already loads the page (see loadsAtCreationOnlyShopPaths). Pushing
        // puts it above the fixture's root, so a screen the page opens makes the stack three deep.
        auto *page = m_screens.push(new ZOVWebViewController(path, type));
        return page;
    }

private slots:
    // Runs once: the base addresses must be in the environment before any page exists. The shop is
    // on port 8124 for images and on 8123 for pages, which are different origins.
    // FakeWebView::install makes every later web view a FakeWebView that FakeWebView::last() can
    // reach.
    void initTestCase()
    {
        qputenv("ZOV_MOBILE_WEB_BASE_URL", shop.toUtf8());
        qputenv("ZOV_IMAGE_BASE_URL", "http://127.0.0.1:8124");
        FakeWebView::install();
        ScreenTable::defineAll();
    }
    void init()
    {
        // Clears any token left by the previous test before the fixture's stack is opened.
        signIn(QString());
        m_screens.open();
    }
    void cleanup()
    {
        m_screens.close();
        // Resets the global tab and share-presenter hooks some tests install, so they cannot reach
        // the next test. settle then lets deferred deletions of popped screens run.
        MainTabs::install(nullptr, {});
        ZOVWebShare::definePresenter({});
        settle();
    }

    void pageAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("expected"); // path and query as sent; empty: refused
        // The token and source=iosapp are appended after any query the path already has, in that
        // order.
        QTest::newRow("path") << "/act/618" << "T" << "/act/618?token=T&source=iosapp";
        QTest::newRow("path with query") << "/act?id=3" << "T" << "/act?id=3&token=T&source=iosapp";
        QTest::newRow("signed out") << "/a" << "" << "/a?token=&source=iosapp";
        QTest::newRow("signed out with query") << "/a?x=1" << "" << "/a?x=1&token=&source=iosapp";
        QTest::newRow("ordinary token unchanged") << "/a" << "Ab9-_.~" << "/a?token=Ab9-_.~&source=iosapp";
        // Each reserved character in the token is percent-encoded: & becomes %26, = becomes %3D, #
        // becomes %23 and + becomes %2B. The literal %41 becomes %2541, the space becomes %20 and
        // the CJK character becomes its UTF-8 escapes, so the token cannot add parameters or a
        // fragment.
        QTest::newRow("token cannot break the query")
            << "/a" << "x&source=evil#f+%41 中" << "/a?token=x%26source%3Devil%23f%2B%2541%20%E4%B8%AD&source=iosapp";
        // The fragment is split off and put back after the added parameters, so #top stays last.
        QTest::newRow("fragment stays last") << "/a?x=1#top" << "T" << "/a?x=1&token=T&source=iosapp#top";
        // Rows with an empty expected value must give no address at all: anything other than a
        // path beginning with one slash and staying on the shop's host.
        QTest::newRow("other host by @") << "@evil.example/x" << "T" << "";
        QTest::newRow("other host by //") << "//evil.example/x" << "T" << "";
        QTest::newRow("full address") << "http://evil.example/" << "T" << "";
        QTest::newRow("backslash") << "/\\evil.example/x" << "T" << "";
        QTest::newRow("no slash") << "act" << "T" << "";
        QTest::newRow("empty") << "" << "T" << "";
    }
    void pageAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, token);
        QFETCH(QString, expected);
        // pageAddress returns std::nullopt for a refused path rather than an empty QUrl, which the
        // branch below checks.
        const std::optional<QUrl> url = ZOVWebViewController::pageAddress(path, token);
        if (expected.isEmpty()) {
            QVERIFY(!url);
            return;
        }
        QVERIFY(url);
        // Stripping path, query and fragment must leave exactly the shop's scheme, host and port.
        QCOMPARE(url->adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment), QUrl(shop));
        // Compared in encoded form without scheme and authority, so the percent escapes are
        // checked exactly as sent.
        QCOMPARE(QString::fromLatin1(url->toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)), expected);
        // What the server reads back is the token as stored.
        QCOMPARE(QUrlQuery(*url).queryItemValue("token", QUrl::FullyDecoded), token);
    }

    void loadsAtCreationOnlyShopPaths()
    {
        signIn("T");
        // The page is made on the stack and never pushed: the load has to happen in the
        // constructor, before any view is created.
        ZOVWebViewController page("/act/7", 0);
        FakeWebView *web = FakeWebView::last();
        QVERIFY(web);
        QVERIFY2(!page.isViewLoaded(), "the page loads before its screen is shown");
        // Exactly one load, with token and source appended, and request() reports that same
        // address.
        QCOMPARE(web->loads, QList<QUrl>{QUrl(shop + "/act/7?token=T&source=iosapp")});
        QCOMPARE(page.request(), web->loads.first());

        // A refused path leaves request() empty and creates no web view, so last() is either null
        // or still the first page's view.
        ZOVWebViewController refused("//evil.example/x", 0);
        QVERIFY(refused.request().isEmpty());
        QVERIFY2(!FakeWebView::last() || FakeWebView::last() == web, "a refused path makes no page");
    }

    // A refused address says so on the screen, with a title, instead of leaving it blank; nothing
    // is loaded and the member leaves as from any page.
    void refusedAddressSaysSo_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("another host") << "//evil.example/x";
        QTest::newRow("a full address") << "http://evil.example/act";
        QTest::newRow("another host by @") << "@evil.example/x";
        QTest::newRow("a backslash") << "/\\evil.example/x";
        QTest::newRow("not a path") << "act/618";
        QTest::newRow("empty") << "";
    }
    void refusedAddressSaysSo()
    {
        QFETCH(QString, path);
        signIn("T");
        // QPointer, so the comparison below still holds if an earlier view has been deleted, in
        // which case both sides are null.
        QPointer<FakeWebView> before = FakeWebView::last();
        ZOVWebViewController *page = openPage(path);
        QVERIFY(page->request().isEmpty());
        QCOMPARE(FakeWebView::last(), before.data()); // no page was made
        // A refused page still gets a fixed title instead of an empty one.
        QCOMPARE(page->title(), QStringLiteral("悦选坊"));
        auto *message = page->view()->findChild<QLabel *>("refusedPageMessage");
        QVERIFY(message && message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("该页面地址无效，无法打开"));
        // Centred in the space under the bar, on one line at the phone's width.
        QCOMPARE(message->geometry().center().y(), (Screen::height() - 64) / 2);
        // The rendered text must be no wider than the label, so it is neither wrapped nor cut.
        QVERIFY(message->fontMetrics().horizontalAdvance(message->text()) <= message->width());
        // Nothing in the bar acts on the page that is not there: no share, whatever the source.
        ZOVShareSource source;
        // This source would give an ordinary page a share button (see shareButtonAndContent), so
        // its absence here is due to the refusal alone.
        source.isshare = 1;
        source.sharelink = shop + "/act";
        page->setCirclepicModel(source);
        QVERIFY2(!page->rightBarButtonItem(), "a share button over a refused page");
        int shares = 0;
        ZOVWebShare::definePresenter([&](QWidget *, BaseViewController *, const ZOVShareContent &) { ++shares; });
        // Calling sharing directly, not through a button, must not reach the presenter either.
        page->sharing();
        QCOMPARE(shares, 0);
        // With no web history, goBack closes the screen; finishTransition completes the pop,
        // leaving only the root.
        page->goBack();
        m_screens.nav()->finishTransition();
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
    }

    void bridgeOfferedToShopPagesOnly()
    {
        // The token holds a double quote to show that it is escaped inside the bootstrap script.
        signIn("s3cr\"et");
        openPage();
        FakeWebView *web = FakeWebView::last();
        QVERIFY(web->bridge);
        // Allowed only with the shop's exact scheme, host and port. Port 8124, https, localhost
        // and file URLs all fail, even where they would reach the same machine.
        QVERIFY(web->allowed(QUrl(shop + "/any?x=1")));
        QVERIFY(!web->allowed(QUrl("http://127.0.0.1:8124/act")));
        QVERIFY(!web->allowed(QUrl("https://127.0.0.1:8123/act")));
        QVERIFY(!web->allowed(QUrl("http://localhost:8123/act")));
        QVERIFY(!web->allowed(QUrl("file:///etc/passwd")));
        // The token reaches the page as a script string.
        const QString script = web->bootstrap(QUrl(shop + "/act"));
        // The quote arrives backslash-escaped, so the token stays one JavaScript string literal
        // and cannot close it early.
        QVERIFY(script.contains(QStringLiteral("var token = \"s3cr\\\"et\";")));
        // All twelve bridge calls must be defined as functions in the script the page receives.
        for (const char *name : {"goToHome", "goToCategory", "goToProductDetail", "goToProductDetailGoodsIdSkuid",
                                 "goToProductList", "goToShoppingCart", "goToOrderDetail", "myBonusList",
                                 "myCollect", "browsingHistory", "changeInfor", "getToken"})
            QVERIFY2(script.contains(QString::fromLatin1(name) + ": function"), name);
    }

    void bridgeCalls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("screen");
        // screen is the class expected on top afterwards, or empty when the page must stay on top;
        // inputs are the values that screen must have been given.
        QTest::addColumn<QVariantMap>("inputs");
        using M = QVariantMap;
        // Ids given as numbers or strings both arrive as strings (888 becomes "888"). sourceType 2
        // marks a category list and 4 a list of goods ids.
        QTest::newRow("category") << "goToCategory" << R"(["12"])" << false << "GoodsListViewController"
                                  << M{{"sourceType", 2}, {"categoryID", "12"}};
        QTest::newRow("goods by number") << "goToProductDetail" << "[888]" << false << "NewGoodsDetailViewController"
                                         << M{{"goodsID", "888"}};
        QTest::newRow("goods and sku") << "goToProductDetailGoodsIdSkuid" << R"(["888", 9])" << false
                                       << "NewGoodsDetailViewController" << M{{"goodsID", "888"}, {"skuID", "9"}};
        // Without a usable id nothing opens (the page is told, see the screen table's tests).
        QTest::newRow("goods without id") << "goToProductDetail" << "[null]" << false << "" << M{};
        QTest::newRow("goods id of another kind") << "goToProductDetail" << R"([{"id": 1}])" << false << "" << M{};
        QTest::newRow("goods list") << "goToProductList" << R"(["1,2,3"])" << false << "GoodsListViewController"
                                    << M{{"sourceType", 4}, {"manyGoodsIds", "1,2,3"}};
        // The member-only calls need signedIn. The signed-out rows below show the same calls
        // opening LoginViewController with type 0 instead.
        QTest::newRow("cart") << "goToShoppingCart" << "[]" << true << "CartViewController" << M{};
        QTest::newRow("order") << "goToOrderDetail" << R"(["55"])" << true << "DetailViewController" << M{{"orderId", "55"}};
        QTest::newRow("red packets") << "myBonusList" << "[]" << true << "RedPacketViewController" << M{};
        QTest::newRow("favourites") << "myCollect" << "[]" << true << "MyCollectViewController" << M{{"type", 0}};
        QTest::newRow("history") << "browsingHistory" << "[]" << true << "MyCollectViewController" << M{{"type", 1}};
        QTest::newRow("profile") << "changeInfor" << "[]" << true << "UserInfoViewController" << M{};
        QTest::newRow("favourites signed out") << "myCollect" << "[]" << false << "LoginViewController" << M{{"type", 0}};
        QTest::newRow("cart signed out") << "goToShoppingCart" << "[]" << false << "LoginViewController" << M{{"type", 0}};
        QTest::newRow("token signed out") << "getToken" << "[]" << false << "LoginViewController" << M{{"type", 0}};
        // getToken opens nothing when a member is signed in; only the signed-out case pushes the
        // login screen.
        QTest::newRow("token signed in") << "getToken" << "[]" << true << "" << M{};
        // A QObject method that is not one of the twelve calls cannot be reached through call.
        QTest::newRow("not a bridge call") << "deleteLater" << "[]" << true << "" << M{};
    }
    void bridgeCalls()
    {
        QFETCH(QString, name);
        QFETCH(QString, arguments);
        QFETCH(bool, signedIn);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, inputs);
        signIn(signedIn ? "T" : "");
        ZOVWebViewController *page = openPage();
        // The arguments column is parsed as a JSON array, so "[null]" gives one null element and
        // "[]" none.
        page->bridge()->call(name, QJsonDocument::fromJson(arguments.toUtf8()).array());
        m_screens.nav()->finishTransition();
        ViewController *top = m_screens.nav()->topViewController();
        if (screen.isEmpty()) {
            QCOMPARE(top, page);
            return;
        }
        // Root, the page and the one screen the call opened.
        QCOMPARE(m_screens.nav()->viewControllers().size(), 3);
        QVariantMap seen;
        QString shown;
        // Screens without a class of their own here appear as PendingScreen, which records the
        // name and inputs it was asked for.
        if (auto *pending = qobject_cast<PendingScreen *>(top)) {
            shown = pending->screenName();
            seen = pending->inputs();
        } else if (auto *list = qobject_cast<GoodsListViewController *>(top)) {
            shown = "GoodsListViewController";
            // The ids land in manyGoodsIds for source type 4 and in categoryID otherwise, matching
            // the two list rows.
            seen["sourceType"] = list->sourceType() ? int(*list->sourceType()) : -1;
            seen[int(*list->sourceType()) == 4 ? "manyGoodsIds" : "categoryID"] =
                int(*list->sourceType()) == 4 ? list->manyGoodsIds() : list->categoryID();
        } else if (auto *goods = qobject_cast<NewGoodsDetailViewController *>(top)) {
            shown = "NewGoodsDetailViewController";
            seen["goodsID"] = goods->goodsID();
            // skuID is recorded only when set, so the goods-only rows are compared on goodsID
            // alone.
            if (!goods->selectedSkuID().isEmpty())
                seen["skuID"] = goods->selectedSkuID();
        } else if (auto *detail = qobject_cast<DetailViewController *>(top)) {
            shown = "DetailViewController";
            seen["orderId"] = detail->orderId();
        } else if (auto *collect = qobject_cast<MyCollectViewController *>(top)) {
            shown = "MyCollectViewController";
            seen["type"] = collect->type();
        } else if (auto *login = qobject_cast<LoginViewController *>(top)) {
            shown = "LoginViewController";
            seen["type"] = login->LoginType();
        } else {
            // Any other screen is matched by its class name only, with no inputs read.
            shown = QString::fromLatin1(top->metaObject()->className());
        }
        QCOMPARE(shown, screen);
        // Values are compared as strings, so 888 and "888", or 0 and "0", match. Keys absent from
        // inputs are not checked.
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
            QCOMPARE(seen.value(it.key()).toString(), it.value().toString());
    }

    void callsFromOtherPagesAreRefused()
    {
        signIn("T");
        ZOVWebViewController *page = openPage();
        FakeWebView *web = FakeWebView::last();
        // The view moves to the image host's port, so the current page's origin no longer matches
        // the shop's.
        web->navigate(QUrl("http://127.0.0.1:8124/evil"));
        // The refusal is logged as a warning; ignoreMessage expects it and keeps it from failing
        // the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bridge: .* refused"));
        // call returns false and pushes nothing.
        QVERIFY(!page->bridge()->call("goToProductDetail", QJsonArray{"1"}));
        QCOMPARE(m_screens.nav()->topViewController(), page);
    }

    void goToHomePopsToRootAndSelectsHome()
    {
        QList<int> selected;
        TabBarController tabs;
        // MainTabs gets this tab bar and a first hook that records each tab index it is asked to
        // select.
        MainTabs::install(&tabs, {[&selected](int index) { selected << index; }, {}});
        // An extra screen between the root and the page, so popping to the root removes two.
        m_screens.push(new BaseViewController);
        ZOVWebViewController *page = openPage();
        // Kept in a QPointer because the call below pops the page that holds the bridge.
        QPointer<ZOVJsObjCModel> bridge = page->bridge();
        // goToHome takes no arguments: it pops to the root and selects tab 0.
        QVERIFY(bridge->call("goToHome", {}));
        m_screens.nav()->finishTransition();
        // Lets deferred work, such as the tab selection and the deletions after the pop, run
        // before the checks.
        settle();
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
        QCOMPARE(selected, QList<int>{0});
    }

    void titleFromPage()
    {
        ZOVWebViewController *page = openPage();
        page->setTitle("before");
        FakeWebView *web = FakeWebView::last();
        // An empty title from a finished load keeps the one already set; each non-empty title
        // replaces it in turn.
        web->finish(QString());
        QCOMPARE(page->title(), QString("before"));
        web->finish("活动页");
        QCOMPARE(page->title(), QString("活动页"));
        web->finish("第二页");
        QCOMPARE(page->title(), QString("第二页"));
    }

    void progressBar()
    {
        ZOVWebViewController *page = openPage();
        FakeWebView *web = FakeWebView::last();
        WebProgressView *bar = page->progressView();
        QCOMPARE(bar->geometry(), QRect(0, 0, Screen::width(), 2));
        // Progress arrives in percent and is kept as a fraction: 40 becomes 0.4, and the bar shows
        // while loading.
        emit web->loadProgress(40);
        QCOMPARE(bar->progress(), 0.4);
        QVERIFY(bar->isVisible());
        // A finished load sets full progress and hides the bar.
        web->finish("t");
        QCOMPARE(bar->progress(), 1.0);
        QVERIFY(!bar->isVisible());
        // The web view fills the screen's width and the height below the 64-point bar.
        QCOMPARE(web->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 64));
    }

    void backWalksHistoryThenCloses()
    {
        ZOVWebViewController *page = openPage();
        FakeWebView *web = FakeWebView::last();
        // navigate adds a history entry, so the first goBack steps back inside the web view
        // instead of closing.
        web->navigate(QUrl(shop + "/second"));
        page->goBack();
        QCOMPARE(web->backs, 1);
        QCOMPARE(m_screens.nav()->topViewController(), page);
        // Guarded, so the page's deletion after the pop can be observed.
        QPointer<ZOVWebViewController> gone(page);
        // No history is left, so this goBack pops the screen; settle runs its deferred deletion.
        page->goBack();
        m_screens.nav()->finishTransition();
        settle();
        QVERIFY(gone.isNull());
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
    }

    void closeTakesTheBridgeAway()
    {
        signIn("T");
        ZOVWebViewController *page = openPage();
        FakeWebView *web = FakeWebView::last();
        QPointer<ZOVJsObjCModel> bridge = page->bridge();
        // colseViewController, spelled as the API has it, clears the web view's bridge before
        // closing.
        page->colseViewController();
        // Clearing the bridge is what takes "mobile" from the page (see WebEngineBridge).
        QVERIFY(web->bridgeCleared);
        // A call already on its way when the page closed acts on nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bridge: .* refused"));
        // The bridge object outlives the close, yet every call on it is refused and logged.
        QVERIFY(bridge && !bridge->call("myCollect", {}));
    }

    void closeByType_data()
    {
        QTest::addColumn<bool>("memberCentre");
        QTest::addColumn<bool>("orderList");
        QTest::addColumn<int>("type");
        // "root" means the navigation root, whatever its class.
        QTest::addColumn<QString>("top"); // the screen shown afterwards
        QTest::newRow("ordinary page") << false << false << 0 << "BaseViewController";
        // With type 1, a member-centre root and an order list on the stack, closing returns to the
        // order list. Without the list it returns to the screen below. With a list but no
        // member-centre root it goes to the root.
        QTest::newRow("prize page from the order list") << true << true << 1 << "OrderViewController";
        QTest::newRow("prize page in the member centre without it") << true << false << 1 << "BaseViewController";
        QTest::newRow("prize page from the cart") << false << true << 1 << "root";
        // An unknown type leaves the page on top.
        QTest::newRow("unknown type stays") << false << false << 2 << "ZOVWebViewController";
    }
    void closeByType()
    {
        QFETCH(bool, memberCentre);
        QFETCH(bool, orderList);
        QFETCH(int, type);
        QFETCH(QString, top);
        // memberCentre picks a MyViewController root; otherwise open is given nullptr.
        m_screens.close();
        ViewController *root = memberCentre ? static_cast<ViewController *>(new MyViewController) : nullptr;
        m_screens.open(root);
        if (orderList)
            m_screens.push(new OrderViewController);
        m_screens.push(new BaseViewController);
        ZOVWebViewController *page = openPage("/prize", type);
        page->colseViewController();
        m_screens.nav()->finishTransition();
        settle();
        ViewController *shown = m_screens.nav()->topViewController();
        if (top == "root")
            QCOMPARE(shown, m_screens.nav()->rootViewController());
        else
            QCOMPARE(QString(shown->metaObject()->className()), top);
    }

    void shareButtonAndContent()
    {
        ZOVWebViewController *page = openPage();
        ZOVShareSource source;
        source.sharetitle = "标题";
        // setRecommendModuleModel with isshare left at 0 shows no share button.
        page->setRecommendModuleModel(source);
        QVERIFY2(!page->rightBarButtonItem(), "isshare 0: no share button");
        source.isshare = 1;
        source.sharebody = "正文";
        source.sharepic = "upload/a.jpg";
        source.sharelink = "http://127.0.0.1:8123/act";
        // setCirclepicModel with isshare 1 adds a 25 by 40 push button.
        page->setCirclepicModel(source);
        auto *button = qobject_cast<QPushButton *>(page->rightBarButtonItem());
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(25, 40));

        QList<ZOVShareContent> shared;
        QWidget *over = nullptr;
        // The presenter hook stands in for the share sheet and receives the navigation view, the
        // screen and the content.
        ZOVWebShare::definePresenter([&](QWidget *w, BaseViewController *screen, const ZOVShareContent &c) {
            QCOMPARE(screen, page);
            over = w;
            shared << c;
        });
        button->click();
        QCOMPARE(shared.size(), 1);
        QCOMPARE(over, m_screens.nav()->view());
        // The module model was set (not shareable): it is the one read.
        QCOMPARE(shared[0].title, QString("标题"));
        QCOMPARE(shared[0].text, QString());
        ZOVWebViewController *second = openPage();
        second->setCirclepicModel(source);
        QCOMPARE(second->shareContent().image, QUrl("http://127.0.0.1:8124/upload/a.jpg"));
        QCOMPARE(second->shareContent().text, QString("正文"));
        QCOMPARE(second->shareContent().url, source.sharelink);
        // A page given no model shares an empty title.
        QCOMPARE(openPage()->shareContent().title, QString());
    }

    void shareButtonOpensTheShareSheet()
    {
        ZOVWebViewController *page = openPage();
        ZOVShareSource source;
        source.isshare = 1;
        source.sharetitle = "标题";
        source.sharelink = "http://127.0.0.1:8123/act";
        page->setCirclepicModel(source);
        // cleanup cleared the presenter, so sharing shows a ShareView inside the navigation view,
        // bound to this page.
        page->sharing();
        ShareView *sheet = m_screens.nav()->view()->findChild<ShareView *>();
        QVERIFY(sheet);
        QVERIFY(sheet->isShown());
        QCOMPARE(sheet->shareModel().title, QString("标题"));
        QCOMPARE(sheet->shareModel().url, source.sharelink);
        QCOMPARE(sheet->baseVC(), page);
    }

    void plainPage_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }
    void plainPage()
    {
        QFETCH(bool, online);
        // The network state is forced before the page is pushed, since the offline check happens
        // when it is shown.
        Reachability::shared().setStatusForTesting(online ? Reachability::ReachableViaWiFi : Reachability::NotReachable);
        auto *web = new WebViewController;
        web->setUrlstring(shop + "/aboutus?APP=1");
        web->setTitle("关于悦选坊");
        m_screens.push(web);
        // Offline, the page shows a toast and creates no web view at all.
        if (!online) {
            QCOMPARE(toastText(web), QString("当前网络不可用，请检测网络设置"));
            QVERIFY(!web->webView());
            return;
        }
        FakeWebView *view = FakeWebView::last();
        QCOMPARE(view, web->webView());
        // The plain page loads its address as given, with no token or source added, and installs
        // no bridge.
        QCOMPARE(view->loads, QList<QUrl>{QUrl(shop + "/aboutus?APP=1")});
        QVERIFY(!view->bridge);
        QVERIFY(web->activityIndicator()->isAnimating());
        // The 30-point spinner is centred in the space under the 64-point bar.
        QCOMPARE(web->activityIndicator()->geometry(),
                 QRect((Screen::width() - 30) / 2, (Screen::height() - 30 - 64) / 2, 30, 30));
        // finish with false is a failed load; only a successful finish stops the spinner.
        view->finish("x", false);
        QVERIFY2(web->activityIndicator()->isAnimating(), "a failed load leaves it turning");
        view->finish("x");
        QVERIFY(!web->activityIndicator()->isAnimating());
        // backClick pops the plain page, leaving the root.
        web->backClick();
        m_screens.nav()->finishTransition();
        QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
    }
};

ZOV_TEST_MAIN(TestWebPages)
#include "tst_WebPages.moc"
