// The bridge in the real browser engine: pages served by a fake shop on 127.0.0.1 as the mobile web
// site call "mobile" from their own script and cannot replace it, and it is gone once the page's
// screen closes; a page of a second loopback origin, and a frame of it inside a shop page, find no
// "mobile" and no channel; the session cookie follows sign-in and out. Back passes over a page
// that sent itself on before the member touched it.

#include "app/ScreenTable.h"
#include "core/AppConfig.h"
#include "core/Config.h"
#include "core/MemberSession.h"
#include "core/ZOVWebViewController.h"
#include "goods/NewGoodsDetailViewController.h"
#include "platform/ui/WebView.h"
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"

#include <memory>
#include <optional>

using TestSupport::ScreenFixture;
using TestSupport::settle;

// The engine's own code (Chromium, not built with the sanitizers) frees some objects through a
// base of another size and keeps allocations for the life of the process: neither is ours, and
// the sanitizers still watch everything else in this test.
extern "C" const char *__asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char *__lsan_default_suppressions() { return "leak:libQt6WebEngineCore.so\n"; }

namespace {
// A whole document: its head and its body element.
FakeReply page(const QString &head, const QString &body)
{
    return FakeReply::text(("<!doctype html><html><head><meta charset=utf-8>" + head + "</head>" + body + "</html>")
                               .toUtf8(),
                           "text/html; charset=utf-8");
}

// A page titled "活动" with body as the content of its body.
FakeReply page(const QString &body)
{
    return page(QStringLiteral("<title>活动</title>"), "<body>" + body + "</body>");
}

// What a page's script reports: whether it sees "mobile" and the channel, and what getToken gives.
const QString report = QStringLiteral(
    "<script>"
    "function report(extra) {"
    "  var q = 'mobile=' + (typeof window.mobile) + '&qt=' + ((window.qt && window.qt.webChannelTransport) ? 1 : 0);"
    "  try { q += '&token=' + encodeURIComponent(window.mobile.getToken()); } catch (e) { q += '&token=none'; }"
    "  new Image().src = '/report?' + q + (extra || '');"
    "}"
    "</script>");

// Runs script in the page's own context (as a script of the page) and gives its answer as text.
QString evaluate(WebView *view, const QString &script)
{
    // Shared with the callback, which may come after a wait that gave up.
    auto answer = std::make_shared<std::optional<QString>>();
    view->runJavaScript(script, [answer](const QVariant &value) { *answer = value.toString(); });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, TestSupport::waitMs))
        return QStringLiteral("(no answer)");
    return **answer;
}

// A page that is one link to `to` over the whole window, for a tap to follow.
QString linkBody(const QString &to)
{
    return "<body style='margin:0'><a href='" + to
           + "' style='display:block;position:fixed;left:0;top:0;right:0;bottom:0'>下一页</a></body>";
}

// The path of the document the view shows, once it has loaded.
QString shownPath(WebView *view)
{
    return evaluate(view, "document.readyState == 'complete' ? location.pathname : 'loading'");
}

// What a page's script finds under "mobile": its type, and the token its getToken gives.
const QString probe = QStringLiteral(
    "(function () { try { return typeof mobile + ',' + mobile.getToken(); } catch (e) { return typeof mobile; } })()");
} // namespace

class TestWebEngineBridge : public QObject
{
    Q_OBJECT

    FakeShopServer m_shop;
    FakeShopServer m_foreign;
    ScreenFixture m_screens;

    // Taps the middle of the page shown, as the member would, once the link is laid out there.
    bool tapLink(WebView *view)
    {
        const QPoint middle = view->rect().center();
        const QString at = QStringLiteral("(document.elementFromPoint(%1, %2) || {}).tagName").arg(middle.x()).arg(middle.y());
        if (!QTest::qWaitFor([&] { return evaluate(view, at) == QLatin1String("A"); }, TestSupport::waitMs))
            return false;
        QWidget *input = view->childAt(middle);
        if (!input)
            return false;
        QTest::mouseClick(input, Qt::LeftButton, {}, input->mapFrom(view, middle));
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_shop.start());
        QVERIFY(m_foreign.start());
        qputenv("ZOV_MOBILE_WEB_BASE_URL", m_shop.baseUrl().toString().toUtf8());
        ScreenTable::defineAll();
        WebView::setFactory({}); // this test drives the real engine
    }
    void cleanup()
    {
        m_screens.close();
        settle();
        m_shop.clearRequests();
        m_foreign.clearRequests();
    }

    void shopPageCallsTheBridge()
    {
        const QString token = QStringLiteral("T0k+n&x");
        Config::currentConfig().setToken(token);
        MemberSession::installSessionCookie(token);
        m_shop.setReply("/act", page(report + "<script>report(); mobile.goToProductDetailGoodsIdSkuid('888', 9);</script>"));
        m_screens.open();
        ZOVWebViewController *web = m_screens.push(new ZOVWebViewController("/act", 0));

        QVERIFY(m_shop.waitForRequest("/report", TestSupport::waitMs));
        const RecordedRequest pageRequest = m_shop.lastRequest("/act");
        QCOMPARE(pageRequest.query.value("token"), token);
        QCOMPARE(pageRequest.query.value("source"), QString("iosapp"));
        QCOMPARE(pageRequest.cookies.value("token"), token);
        const RecordedRequest seen = m_shop.lastRequest("/report");
        QCOMPARE(seen.query.value("mobile"), QString("object"));
        QCOMPARE(seen.query.value("qt"), QString("1"));
        QCOMPARE(seen.query.value("token"), token);

        ZOV_TRY_VERIFY_WITH_LIMIT(qobject_cast<NewGoodsDetailViewController *>(m_screens.nav()->topViewController()), TestSupport::waitMs);
        auto *goods = qobject_cast<NewGoodsDetailViewController *>(m_screens.nav()->topViewController());
        QCOMPARE(goods->goodsID(), QString("888"));
        QCOMPARE(goods->selectedSkuID(), QString("9"));
        ZOV_TRY_COMPARE_WITH_LIMIT(web->title(), QString("活动"), TestSupport::waitMs);

        // Signed out, the engine's cookie store loses the session too.
        AppConfig::logout();
        Config::currentConfig().setToken(QString());
        m_shop.clearRequests();
        m_screens.push(new ZOVWebViewController("/act", 0));
        QVERIFY(m_shop.waitForRequest("/report", TestSupport::waitMs));
        QVERIFY(!m_shop.lastRequest("/act").cookies.contains("token"));
        QCOMPARE(m_shop.lastRequest("/report").query.value("token"), QString());
    }

    void otherOriginsGetNothing()
    {
        Config::currentConfig().setToken("secret");
        // A frame of another origin inside a shop page, then the shop page leaving for that origin.
        const QString foreignPage = m_foreign.url("/evil").toString();
        m_foreign.setReply("/evil", page(report + "<script>report(location.search.replace('?', '&'));</script>"));
        // The frame's document (and its report) has loaded when its load event fires.
        m_shop.setReply("/go", page("<iframe src='" + foreignPage + "?frame=1' onload=\"location.href = '" + foreignPage
                                    + "?top=1'\"></iframe>"));
        m_screens.open();
        ZOVWebViewController *web = m_screens.push(new ZOVWebViewController("/go", 0));
        const int before = m_screens.nav()->viewControllers().size();

        QVERIFY(m_foreign.waitForRequest("/report", TestSupport::waitMs, 2));
        QStringList where;
        for (const RecordedRequest &seen : m_foreign.requests("/report")) {
            where << (seen.query.contains("frame") ? "frame" : "top");
            QCOMPARE(seen.query.value("mobile"), QString("undefined"));
            QCOMPARE(seen.query.value("qt"), QString("0"));
            QCOMPARE(seen.query.value("token"), QString("none"));
        }
        where.sort();
        QCOMPARE(where, QStringList({"frame", "top"}));
        QVERIFY(!m_foreign.lastRequest("/evil").query.contains("token"));
        // The foreign page calling the native object directly reaches nothing either.
        QVERIFY(web->webView()->url().toString().startsWith(foreignPage));
        QCOMPARE(m_screens.nav()->viewControllers().size(), before);
    }

    // While the screen offers the bridge no script of the page can take its place; once the screen
    // closes, "mobile" is gone from the page, and a reference the page kept knows no token.
    void pageCannotReplaceTheBridgeThatTheCloseRemoves()
    {
        Config::currentConfig().setToken("T1");
        m_shop.setReply("/keep", page("<p>活动</p>"));
        m_screens.open();
        // Of a type whose close leaves the screen in place, so the page can still be asked.
        ZOVWebViewController *web = m_screens.push(new ZOVWebViewController("/keep", 2));
        WebView *view = web->webView();
        ZOV_TRY_COMPARE_WITH_LIMIT(evaluate(view, probe), QString("object,T1"), TestSupport::waitMs);
        evaluate(view, "window.kept = mobile; 'kept'");

        // Each on its own, as a script of the page, so declarations reach its global scope.
        const QString forged = QStringLiteral("{ getToken: function () { return 'forged'; } }");
        const QStringList attempts = {
            "window.mobile = " + forged,
            "'use strict'; mobile = " + forged,
            "delete window.mobile; window.mobile = " + forged,
            "Object.defineProperty(window, 'mobile', { value: " + forged + " })",
            "var mobile = " + forged,
            "let mobile = " + forged,
            "function mobile() {}",
            "mobile.getToken = function () { return 'forged'; }",
        };
        for (const QString &attempt : attempts) {
            evaluate(view, attempt + ";\n'tried'");
            QVERIFY2(evaluate(view, probe + " + ',' + (mobile === kept)") == "object,T1,true", qPrintable(attempt));
        }

        web->colseViewController();
        ZOV_TRY_COMPARE_WITH_LIMIT(evaluate(view, probe), QString("undefined"), TestSupport::waitMs);
        QCOMPARE(evaluate(view, "typeof kept.getToken()"), QString("undefined"));
        // Nor can the page put an object of its own in its place.
        QCOMPARE(evaluate(view, "window.mobile = " + forged + "; typeof mobile"), QString("undefined"));
        QCOMPARE(m_screens.nav()->topViewController(), web);
    }

    // The screen's back: a shop page that sends itself on to another address while nobody touches
    // it is passed over, so back goes to a page the member saw, or closes the screen when there is
    // none; a move the member made by a tap is one back away. (The engine itself keeps no entry for
    // a page that moves on before its load is over; one that moves on later stays in its history.)
    void backGoesToAPageTheMemberSaw_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("first");     // the page shown once the page has loaded
        QTest::addColumn<QString>("shown");     // the page shown before back: after a tap on a link if not first
        QTest::addColumn<QStringList>("backs"); // where each back leads: a page, or "closed"
        const QString plain = QStringLiteral("<body>活动</body>");
        const QString moveOn = QStringLiteral("<body><script>location.href = '/b'</script></body>");
        QTest::newRow("location.replace as it loads")
            << "" << "<body><script>location.replace('/b')</script></body>" << "/b" << "/b" << QStringList{"closed"};
        QTest::newRow("location.href in an inline script") << "" << moveOn << "/b" << "/b" << QStringList{"closed"};
        QTest::newRow("location.href at onload")
            << "" << "<body onload=\"location.href = '/b'\">活动</body>" << "/b" << "/b" << QStringList{"closed"};
        QTest::newRow("a refresh of 0 s")
            << "<meta http-equiv='refresh' content='0; url=/b'>" << plain << "/b" << "/b" << QStringList{"closed"};
        QTest::newRow("location.href on a timer after the load")
            << "" << "<body onload=\"setTimeout(function () { location.href = '/b'; }, 0)\">活动</body>" << "/b"
            << "/b" << QStringList{"closed"};
        QTest::newRow("location.assign on a later timer")
            << "" << "<body onload=\"setTimeout(function () { location.assign('/b'); }, 50)\">活动</body>" << "/b"
            << "/b" << QStringList{"closed"};
        QTest::newRow("a timer, then a tap")
            << "" << "<body onload=\"setTimeout(function () { location.href = '/b'; }, 0)\">活动</body>" << "/b"
            << "/c" << QStringList{"/b", "closed"};
        QTest::newRow("a tap") << "" << linkBody("/b") << "/a" << "/b" << QStringList{"/a", "closed"};
        QTest::newRow("moved on, then a tap") << "" << moveOn << "/b" << "/c" << QStringList{"/b", "closed"};
    }
    void backGoesToAPageTheMemberSaw()
    {
        QFETCH(QString, head);
        QFETCH(QString, body);
        QFETCH(QString, first);
        QFETCH(QString, shown);
        QFETCH(QStringList, backs);
        m_shop.setReply("/a", page(head, body));
        m_shop.setReply("/b", page({}, linkBody("/c")));
        m_shop.setReply("/c", page({}, "<body>下一页</body>"));
        m_screens.open();
        ZOVWebViewController *web = m_screens.push(new ZOVWebViewController("/a", 0));
        WebView *view = web->webView();
        ZOV_TRY_COMPARE_WITH_LIMIT(shownPath(view), first, TestSupport::waitMs);
        if (shown != first) {
            QVERIFY2(tapLink(view), "the page's link was not laid out under the tap");
            QVERIFY2(m_shop.waitForRequest(shown, TestSupport::waitMs), "the tap did not follow the link");
        }
        ZOV_TRY_COMPARE_WITH_LIMIT(shownPath(view), shown, TestSupport::waitMs);

        QPointer<ZOVWebViewController> screen(web);
        for (const QString &where : backs) {
            web->goBack();
            if (where == "closed") {
                m_screens.nav()->finishTransition();
                ZOV_TRY_VERIFY_WITH_LIMIT(screen.isNull(), TestSupport::waitMs);
                QCOMPARE(m_screens.nav()->viewControllers().size(), 1);
                return;
            }
            QCOMPARE(m_screens.nav()->topViewController(), web);
            ZOV_TRY_COMPARE_WITH_LIMIT(shownPath(view), where, TestSupport::waitMs);
        }
    }

    // The goods description: server HTML whose own script does not run and whose links leave for
    // the browser, while the application can still measure it.
    void contentOnlyPageRunsNoScriptAndSendsLinksOut()
    {
        QList<QUrl> opened;
        WebView::setExternalLinkOpener([&opened](const QUrl &url) { opened << url; });
        QWidget host;
        host.resize(320, 480);
        host.show();
        WebView *view = WebView::create(&host);
        view->resize(320, 480);
        view->setContentOnly(true);
        QSignalSpy finished(view, &WebView::loadFinished);
        const QString link = m_foreign.url("/elsewhere").toString();
        view->setHtml("<p style='height:900px'>描述</p><script>document.title = 'ran'; new Image().src = '"
                          + m_foreign.url("/ran").toString() + "';</script><a id='l' href='" + link + "'>x</a>",
                      QUrl());
        QVERIFY(finished.wait(TestSupport::waitMs));
        // The page's load waits for its pictures: a script that had run would have asked by now.
        QCOMPARE(m_foreign.requestCount("/ran"), 0);
        QVERIFY(view->title() != QLatin1String("ran"));

        QVariant height;
        bool measured = false;
        view->runJavaScript(QStringLiteral("document.body.scrollHeight"), [&](const QVariant &value) {
            height = value;
            measured = true;
        });
        ZOV_TRY_VERIFY_WITH_LIMIT(measured, TestSupport::waitMs);
        QVERIFY2(height.toInt() >= 900, qPrintable(height.toString()));

        view->runJavaScript(QStringLiteral("document.getElementById('l').click()"), {});
        ZOV_TRY_COMPARE_WITH_LIMIT(opened, QList<QUrl>{QUrl(link)}, TestSupport::waitMs);
        QCOMPARE(m_foreign.requestCount("/elsewhere"), 0);
        WebView::setExternalLinkOpener({});
    }
};

ZOV_TEST_MAIN(TestWebEngineBridge)
#include "tst_WebEngineBridge.moc"
