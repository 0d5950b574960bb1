#include "support/FakeWebView.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include "core/Config.h"
#include "core/NotificationNames.h"
#include "core/ServerConfig.h"
#include "core/ZOVWebViewController.h"
#include "home/HomeIndexActivityViewController.h"
#include "platform/foundation/NotificationCenter.h"

#include <QUrlQuery>

namespace {
QString tokenOf(const QUrl &url)
{
    return QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
}

QUrl onSite(const QString &pathAndQuery)
{
    return ServerConfig::mobileWebBaseUrl().resolved(QUrl(pathAndQuery));
}

void sessionChanged()
{
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(NotificationName::RefreshMyViewControlHead));
}
} // namespace

// The home's activity channel page: its own page with the token, links the member follows opened
// as pages of their own, and the page following the session.
class TestHomeIndexActivityViewController : public QObject
{
    Q_OBJECT
private slots:
    void init() { Config::currentConfig().setToken(QStringLiteral("tok")); }
    void cleanup() { TestSupport::settle(); }

    void loadsItsPageOnce()
    {
        TestSupport::ScreenFixture fixture;
        auto *page = new HomeIndexActivityViewController(QStringLiteral("/act/12?day=1"));
        fixture.open(page);
        FakeWebView *view = FakeWebView::last();
        QVERIFY(view);
        QCOMPARE(view->loads.size(), 1);
        const QUrl loaded = view->loads.first();
        QCOMPARE(loaded.path(), QStringLiteral("/act/12"));
        QCOMPARE(QUrlQuery(loaded).queryItemValue(QStringLiteral("day")), QStringLiteral("1"));
        QCOMPARE(tokenOf(loaded), QStringLiteral("tok"));
        QCOMPARE(QUrlQuery(loaded).queryItemValue(QStringLiteral("source")), QStringLiteral("iosapp"));
        // A load asked by anyone else (a script's location change reaching load()) does not happen.
        view->load(onSite(QStringLiteral("/other")));
        QCOMPARE(view->loads.size(), 1);
    }

    // Only a link the member follows in the page itself pushes a page, with its path and query; the
    // page's own redirect goes ahead in place, and a script's navigation goes nowhere. (A frame's
    // navigations never reach the filter: the view asks it for the main frame only.)
    void navigation_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("pushed");
        using N = WebView::Navigation;
        QTest::newRow("link with path and query") << onSite("/goods/7?id=7&from=act") << int(N::LinkClicked) << false
                                                  << "/goods/7?id=7&from=act";
        QTest::newRow("link carrying the token") << onSite("/goods/7?token=tok&source=iosapp&id=7")
                                                 << int(N::LinkClicked) << false << "/goods/7?id=7";
        QTest::newRow("link to another site") << QUrl("https://elsewhere.example/goods/7?id=7") << int(N::LinkClicked)
                                              << false << QString();
        QTest::newRow("redirect") << onSite("/act/12/new") << int(N::Redirect) << true << QString();
        QTest::newRow("script navigation") << onSite("/goods/7") << int(N::Other) << false << QString();
    }
    void navigation()
    {
        QFETCH(QUrl, url);
        QFETCH(int, kind);
        QFETCH(bool, allowed);
        QFETCH(QString, pushed);
        TestSupport::ScreenFixture fixture;
        auto *page = new HomeIndexActivityViewController(QStringLiteral("/act/12"));
        fixture.open(page);
        FakeWebView *view = FakeWebView::last();
        QCOMPARE(view->navigate(url, WebView::Navigation(kind)), allowed);
        fixture.nav()->finishTransition();
        if (pushed.isEmpty()) {
            QCOMPARE(fixture.nav()->viewControllers().size(), 1);
            return;
        }
        auto *web = qobject_cast<ZOVWebViewController *>(fixture.nav()->topViewController());
        QVERIFY(web);
        QCOMPARE(web->requestUrl(), pushed);
        QCOMPARE(web->webviewType(), 0);
        QCOMPARE(view->url(), page->request()); // the channel page stays
    }

    // A sign-in or sign-out loads the page again with the token of now; a notification that leaves
    // the token as it was (a new head portrait) does not.
    void followsTheSession()
    {
        TestSupport::ScreenFixture fixture;
        auto *page = new HomeIndexActivityViewController(QStringLiteral("/act/12"));
        fixture.open(page);
        FakeWebView *view = FakeWebView::last();
        QCOMPARE(view->loads.size(), 1);
        sessionChanged();
        QCOMPARE(view->loads.size(), 1);

        Config::currentConfig().setToken(QString());
        sessionChanged();
        QCOMPARE(view->loads.size(), 2);
        QCOMPARE(tokenOf(view->loads.last()), QString());
        QCOMPARE(page->request(), view->loads.last());

        Config::currentConfig().setToken(QStringLiteral("new&=#"));
        sessionChanged();
        QCOMPARE(view->loads.size(), 3);
        QCOMPARE(tokenOf(view->loads.last()), QStringLiteral("new&=#"));
        QCOMPARE(view->loads.last().path(), QStringLiteral("/act/12"));
    }

    // Built before a sign-in, shown after it: the first load already carries the new token.
    void sessionChangedBeforeShown()
    {
        auto *page = new HomeIndexActivityViewController(QStringLiteral("/act/12"));
        Config::currentConfig().setToken(QStringLiteral("later"));
        sessionChanged();
        TestSupport::ScreenFixture fixture;
        fixture.open(page);
        QCOMPARE(FakeWebView::last()->loads.size(), 1);
        QCOMPARE(tokenOf(FakeWebView::last()->loads.first()), QStringLiteral("later"));
    }

    void pageOffTheSiteLoadsNothing()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("activity channel: .* nothing is loaded")));
        TestSupport::ScreenFixture fixture;
        auto *page = new HomeIndexActivityViewController(QStringLiteral("//elsewhere.example/act"));
        fixture.open(page);
        QVERIFY(page->request().isEmpty());
        QVERIFY(FakeWebView::last()->loads.isEmpty());
        Config::currentConfig().setToken(QStringLiteral("other"));
        sessionChanged();
        QVERIFY(FakeWebView::last()->loads.isEmpty());
    }
};

ZOV_TEST_MAIN(TestHomeIndexActivityViewController)
#include "tst_HomeIndexActivityViewController.moc"
