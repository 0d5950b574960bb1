#include "support/TestMain.h"

#include "account/WeChatAuthorisation.h"
#include "platform/services/FakeServices.h"
#include "platform/services/FakeWeChatClient.h"

#include <memory>

// The WeChat sign-in request that every screen asking WeChat holds: which answers it spends.
class TestWeChatAuthorisation : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServices> fakes;

private slots:
    void init()
    {
        fakes = std::make_unique<FakeServices>();
        fakes->weChat().setInstalled(true);
    }
    void cleanup() { fakes.reset(); }

    void answers_data()
    {
        // "@" in the answer's state stands for the state the request sent.
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<QString>("code"); // what the answer gives; empty: not this screen's
        QTest::newRow("its own") << QVariantMap{{"code", "c1"}, {"state", "@"}} << "c1";
        QTest::newRow("code with spaces") << QVariantMap{{"code", " c1 "}, {"state", "@"}} << "c1";
        QTest::newRow("code as a number") << QVariantMap{{"code", 4711}, {"state", "@"}} << "4711";
        QTest::newRow("forged state") << QVariantMap{{"code", "c1"}, {"state", "123"}} << "";
        QTest::newRow("empty state") << QVariantMap{{"code", "c1"}, {"state", ""}} << "";
        QTest::newRow("no state") << QVariantMap{{"code", "c1"}} << "";
        QTest::newRow("state not text") << QVariantMap{{"code", "c1"}, {"state", QVariantList{"@"}}} << "";
        QTest::newRow("no code") << QVariantMap{{"state", "@"}} << "";
        QTest::newRow("blank code") << QVariantMap{{"code", "  "}, {"state", "@"}} << "";
        QTest::newRow("code too long") << QVariantMap{{"code", QString(2000, 'x')}, {"state", "@"}} << "";
    }
    void answers()
    {
        QFETCH(QVariantMap, answer);
        QFETCH(QString, code);
        WeChatAuthorisation weChat;
        QVERIFY(weChat.request());
        const WeChatAuthRequest sent = fakes->weChat().lastAuthRequest();
        QCOMPARE(sent.scope, QString("snsapi_userinfo"));
        QCOMPARE(sent.state, weChat.state());
        if (answer.value("state").toString() == "@")
            answer.insert("state", sent.state);
        QCOMPARE(weChat.take(answer), code);
        // An answer spent is not spent twice; one that was not spent leaves the request waiting.
        QCOMPARE(weChat.isWaiting(), code.isEmpty());
        if (!code.isEmpty())
            QCOMPARE(weChat.take(answer), QString());
    }

    void eachRequestHasAFreshState()
    {
        WeChatAuthorisation weChat;
        QVERIFY(weChat.request());
        const QString first = weChat.state();
        QVERIFY(first.size() >= 32);
        QVERIFY(weChat.request());
        QVERIFY(weChat.state() != first);
        // The answer to the request before is no longer waited for.
        QCOMPARE(weChat.take({{"code", "c1"}, {"state", first}}), QString());
        QVERIFY(weChat.isWaiting());
    }

    void nothingWaitsWhenTheRequestCouldNotGo()
    {
        fakes->weChat().setInstalled(false);
        WeChatAuthorisation weChat;
        QVERIFY(!weChat.request());
        QVERIFY(!weChat.isWaiting());
        QCOMPARE(weChat.take({{"code", "c1"}, {"state", ""}}), QString());
        // No request at all: nothing is waited for.
        WeChatAuthorisation idle;
        QCOMPARE(idle.take({{"code", "c1"}, {"state", ""}}), QString());
    }
};

ZOV_TEST_MAIN(TestWeChatAuthorisation)
#include "tst_WeChatAuthorisation.moc"
