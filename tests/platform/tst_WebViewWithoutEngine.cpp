// Where the browser engine cannot be loaded, a web view still answers as a page that failed: each
// load and document starts and finishes without success (so screens take their failure path), its
// scripts answer nothing, and views made later fail the same way.

#include "support/TestMain.h"

#include "platform/ui/WebView.h"

#include <QSignalSpy>

class TestWebViewWithoutEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("ZOV_WEBENGINE_PLUGIN", "/nonexistent/libzov_webengine.so");
        WebView::setFactory({});
    }

    void everyLoadFails_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("document");
        QTest::newRow("address, view not shown") << false << false;
        QTest::newRow("address, view shown") << true << false;
        QTest::newRow("document, view shown") << true << true;
    }
    void everyLoadFails()
    {
        QFETCH(bool, shown);
        QFETCH(bool, document);
        QWidget window;
        window.resize(375, 667);
        WebView *view = WebView::create(&window);
        view->setGeometry(0, 0, 375, 600);
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        QSignalSpy started(view, &WebView::loadStarted);
        QSignalSpy finished(view, &WebView::loadFinished);
        const QUrl address(QStringLiteral("http://127.0.0.1:9/act?token=t"));
        if (document)
            view->setHtml(QStringLiteral("<p>说明</p>"), address);
        else
            view->load(address);

        QVERIFY(finished.wait(30000));
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(view->url(), address);
        QVERIFY(!view->canGoBack());
        QVERIFY(!WebView::engineStarted());

        bool answered = false;
        QVariant answer = QStringLiteral("untouched");
        view->runJavaScript(QStringLiteral("document.title"), [&](const QVariant &result) {
            answered = true;
            answer = result;
        });
        QVERIFY(QTest::qWaitFor([&] { return answered; }, TestSupport::waitMs));
        QVERIFY(!answer.isValid());
    }
};

ZOV_TEST_MAIN(TestWebViewWithoutEngine)
#include "tst_WebViewWithoutEngine.moc"
