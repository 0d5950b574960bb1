// The search screen against the fake shop, driven as a member would: hot words and history,
// typing with suggestions, searching, coming back, clearing.
#include "support/FakeShopServer.h"
#include "support/ScreenFixture.h"
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "catalogue/GoodsListViewController.h"
#include "catalogue/SearchCollectionViewModel.h"
#include "catalogue/SearchHistoryDAO.h"
#include "catalogue/SearchViewController.h"
#include "core/DatabaseManager.h"
#include "platform/foundation/Reachability.h"
#include "platform/ui/Screen.h"

#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace TestSupport;

namespace {
const QStringList kHotWords{QStringLiteral("奶粉"), QStringLiteral("面膜"), QStringLiteral("纸尿裤")};

// Suggestions name the text they answer; the reply for "slow" comes late.
FakeReply suggestionsFor(const RecordedRequest &request)
{
    const QString text = request.query.value(QStringLiteral("keyword"));
    FakeReply reply = FakeReply::envelope(
        QJsonObject{{"list", QJsonArray{text + QStringLiteral(" 1段"), text + QStringLiteral(" 2段")}}});
    if (text.startsWith(QStringLiteral("slow")) && text.size() == 4)
        reply.withDelay(300);
    return reply;
}

QStringList sectionWords(SearchCollectionView *grid, int section)
{
    QStringList words;
    for (int i = 0; i < grid->CollectionView::numberOfItemsInSection(section); ++i) {
        const QString word = grid->wordAt(IndexPath::forItem(i, section));
        if (!word.isNull())
            words << word;
    }
    return words;
}
} // namespace

class TestSearchViewController : public QObject
{
    Q_OBJECT

    FakeShopServer m_server;
    ScreenFixture m_screens;

    SearchViewController *open()
    {
        m_screens.open();
        return m_screens.push(new SearchViewController);
    }
    static SearchHistoryDAO history() { return SearchHistoryDAO(); }
    static QStringList stored() { return history().getLastestTwentyKeywords().value_or(QStringList()); }
    GoodsListViewController *topList() const { return qobject_cast<GoodsListViewController *>(m_screens.nav()->topViewController()); }

private slots:
    void initTestCase()
    {
        QVERIFY(serveShop(m_server));
        QVERIFY(DAO::createTablesNeeded()); // as the launch does
    }

    void init()
    {
        Reachability::shared().setStatusForTesting(Reachability::ReachableViaWiFi);
        m_server.setJson(QStringLiteral("/hotwords/index"), QJsonArray::fromStringList(kHotWords));
        m_server.setHandler(QStringLiteral("/goods/search/fuzzy"), suggestionsFor);
        m_server.setJson(QStringLiteral("/goods/search"),
                         QJsonObject{{"page", "1"}, {"pages", 1}, {"records", 0}, {"list", QJsonArray{}}});
        QVERIFY(history().deleteAllSearchKeywordsFromDB());
        QVERIFY(freshRecord(m_server));
    }

    void cleanup() { m_screens.close(); settle(); }

    // The whole road: open, type, search, come back, clear.
    void searchRoad()
    {
        QVERIFY(history().addKeywordToDB(QStringLiteral("旧词")));
        SearchViewController *search = open();
        SearchCollectionView *grid = search->searchCollentionView();
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/hotwords/index")));
        ZOV_TRY_COMPARE(sectionWords(grid, 0), kHotWords);
        QCOMPARE(grid->numberOfSections(grid), 2);
        QCOMPARE(sectionWords(grid, 1), QStringList{QStringLiteral("旧词")});
        QVERIFY(grid->clearButton());
        QCOMPARE(m_server.requestCount(QStringLiteral("/goods/search/fuzzy")), 0); // nothing typed yet

        // Typing: one request per keystroke; the late answer for the first text is dropped.
        QLineEdit *bar = search->searchBar();
        QTest::keyClicks(bar, QStringLiteral("slow"));
        QTest::keyClicks(bar, QStringLiteral("er"));
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/goods/search/fuzzy"), 6));
        QVERIFY(roundTrip(m_server));
        QStringList asked;
        for (const RecordedRequest &r : m_server.requests(QStringLiteral("/goods/search/fuzzy")))
            asked << r.query.value(QStringLiteral("keyword"));
        asked.sort(); // each goes on a connection of its own, so they may arrive in any order
        QCOMPARE(asked, (QStringList{"s", "sl", "slo", "slow", "slowe", "slower"}));
        QVERIFY(search->searchViewModel()->isAssociationalWord());
        QCOMPARE(sectionWords(grid, 0), (QStringList{"slower 1段", "slower 2段"}));
        QCOMPARE(grid->numberOfSections(grid), 1);

        // Submitting: stored, and the goods list of the keyword opens.
        QTest::keyClick(bar, Qt::Key_Return);
        ZOV_TRY_VERIFY(topList());
        QCOMPARE(topList()->sourceType(), GoodsListQuery::SourceType::Keyword);
        QCOMPARE(topList()->keyword(), QStringLiteral("slower"));
        QVERIFY(m_server.waitForRequest(QStringLiteral("/goods/search")));
        QCOMPARE(m_server.lastRequest(QStringLiteral("/goods/search")).query.value("keyword"), QStringLiteral("slower"));

        // Back: the history is read again, the keyword first; the text still shows its suggestions.
        m_screens.pop();
        QCOMPARE(m_screens.nav()->topViewController(), search);
        QCOMPARE(search->searchViewModel()->searchHistoryWords(), (QStringList{"slower", "旧词"}));
        QVERIFY(search->searchViewModel()->isAssociationalWord());

        // Emptying the text brings hot words and history back at once, without a request.
        const int asked_before = m_server.requestCount(QStringLiteral("/goods/search/fuzzy"));
        bar->selectAll();
        QTest::keyClick(bar, Qt::Key_Backspace);
        QVERIFY(!search->searchViewModel()->isAssociationalWord());
        QCOMPARE(sectionWords(grid, 0), kHotWords);
        QCOMPARE(sectionWords(grid, 1), (QStringList{"slower", "旧词"}));

        // "清空历史搜索": the history goes at once, and from the store; the hot words stay.
        QVERIFY(grid->clearButton());
        QCOMPARE(grid->clearButton()->text(), QStringLiteral("清空历史搜索"));
        QTest::mouseClick(grid->clearButton(), Qt::LeftButton);
        QCOMPARE(grid->numberOfSections(grid), 1);
        QCOMPARE(sectionWords(grid, 0), kHotWords);
        QCOMPARE(stored(), QStringList());
        QVERIFY(roundTrip(m_server));
        QCOMPARE(m_server.requestCount(QStringLiteral("/goods/search/fuzzy")), asked_before);
        QCOMPARE(m_server.requestCount(QStringLiteral("/hotwords/index")), 1); // kept from the first answer
    }

    // A word tapped in the grid is searched and moves to the top of the history.
    void tappedWords_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("word");
        QTest::newRow("hot word") << 0 << 1 << QStringLiteral("面膜");
        QTest::newRow("history row") << 1 << 1 << QStringLiteral("甲");
    }
    void tappedWords()
    {
        QFETCH(int, section);
        QFETCH(int, item);
        QFETCH(QString, word);
        QVERIFY(history().addKeywordToDB(QStringLiteral("甲")));
        QVERIFY(history().addKeywordToDB(QStringLiteral("乙")));
        SearchViewController *search = open();
        SearchCollectionView *grid = search->searchCollentionView();
        ZOV_TRY_COMPARE(sectionWords(grid, 0), kHotWords);
        grid->didSelectItemAtIndexPath(grid, IndexPath::forItem(item, section));
        QVERIFY(topList());
        QCOMPARE(topList()->keyword(), word);
        QCOMPARE(stored().first(), word);
        // The clear item carries no word: a tap beside its button searches nothing.
        m_screens.pop();
        const int items = grid->CollectionView::numberOfItemsInSection(1);
        grid->didSelectItemAtIndexPath(grid, IndexPath::forItem(items - 1, 1));
        QCOMPARE(m_screens.nav()->topViewController(), search);
    }

    // A blank text searches nothing and stores nothing; a padded one is searched trimmed.
    void submittedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searched"); // empty: nothing happens
        QTest::newRow("spaces") << QStringLiteral("   ") << QString();
        QTest::newRow("padded") << QStringLiteral("  奶粉 ") << QStringLiteral("奶粉");
        QTest::newRow("quotes") << QStringLiteral("L'Oréal \"x\"") << QStringLiteral("L'Oréal \"x\"");
    }
    void submittedText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, searched);
        SearchViewController *search = open();
        search->searchBar()->setText(typed);
        QTest::keyClick(search->searchBar(), Qt::Key_Return);
        if (searched.isEmpty()) {
            QCOMPARE(m_screens.nav()->topViewController(), search);
            QCOMPARE(stored(), QStringList());
        } else {
            QVERIFY(topList());
            QCOMPARE(topList()->keyword(), searched);
            QCOMPARE(stored(), QStringList{searched});
        }
    }

    // Offline the search does not start, so the word is not kept as searched; online it is.
    void offlineSearchKeepsNoHistory_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("offline") << false;
        QTest::newRow("online") << true;
    }
    void offlineSearchKeepsNoHistory()
    {
        QFETCH(bool, online);
        SearchViewController *search = open();
        if (!online)
            Reachability::shared().setStatusForTesting(Reachability::NotReachable);
        search->searchBar()->setText(QStringLiteral("奶粉"));
        QTest::keyClick(search->searchBar(), Qt::Key_Return);
        QCOMPARE(stored(), online ? QStringList{QStringLiteral("奶粉")} : QStringList());
    }

    // Refused or failed hot words leave the grid as it was and are asked again at the next opening.
    void hotWordsAskedAgainAfterFailure_data()
    {
        QTest::addColumn<FakeReply>("failure");
        QTest::newRow("refused") << FakeReply::envelope(QStringLiteral("系统繁忙"), QStringLiteral("error"));
        QTest::newRow("server error") << FakeReply::text("oops", "text/plain", 500);
        QTest::newRow("not a list") << FakeReply::envelope(QJsonObject{{"a", 1}});
    }
    void hotWordsAskedAgainAfterFailure()
    {
        QFETCH(FakeReply, failure);
        m_server.enqueueReply(QStringLiteral("/hotwords/index"), failure);
        SearchViewController *search = open();
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/hotwords/index")));
        QVERIFY(roundTrip(m_server));
        SearchCollectionView *grid = search->searchCollentionView();
        QCOMPARE(grid->CollectionView::numberOfItemsInSection(0), 0);
        m_screens.coverAndUncover();
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/hotwords/index"), 2));
        ZOV_TRY_COMPARE(sectionWords(grid, 0), kHotWords);
    }

    // Suggestions are asked for the keyword a search would take: spaces alone ask nothing and keep
    // the hot words and the history; spaces around a word ask for the word once.
    void suggestionsForTheKeyword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("a space") << " " << QStringList();
        QTest::newRow("spaces") << "   " << QStringList();
        QTest::newRow("a full-width space") << QStringLiteral("　") << QStringList();
        QTest::newRow("a tab") << "\t" << QStringList();
        QTest::newRow("spaces before a word") << "  a" << QStringList{"a"};
        QTest::newRow("a space after a word") << "a " << QStringList{"a"};
        QTest::newRow("two words") << "a b" << QStringList{"a", "a b"};
    }
    void suggestionsForTheKeyword()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, asked);
        SearchViewController *search = open();
        SearchCollectionView *grid = search->searchCollentionView();
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/hotwords/index")));
        for (const QChar c : typed) {
            // As typed, one character at a time, as an input method commits it.
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(search->searchBar(), &commit);
        }
        QCOMPARE(search->searchBar()->text(), typed);
        QVERIFY(roundTrip(m_server));
        QStringList sent;
        for (const RecordedRequest &r : m_server.requests(QStringLiteral("/goods/search/fuzzy")))
            sent << r.query.value(QStringLiteral("keyword"));
        sent.sort();
        QCOMPARE(sent, asked);
        if (asked.isEmpty()) {
            QVERIFY(!search->searchViewModel()->isAssociationalWord());
            QCOMPARE(sectionWords(grid, 0), kHotWords);
        } else {
            ZOV_TRY_VERIFY(search->searchViewModel()->isAssociationalWord());
        }
    }

    // A suggestion or a history keyword wider than its row shows its start ending in "…" inside
    // the row, at both screen sizes; one that fits shows whole.
    void longWordsEndInAnEllipsisWithinTheirRow_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("suggestion"); // else a history keyword
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("whole");
        const QString longWord = QStringLiteral("进口婴儿配方奶粉一段二段三段四段五段六段七段八段九段十段");
        for (const QSize &screen : {QSize(375, 667), QSize(320, 480)}) {
            const QByteArray size = QByteArray::number(screen.width());
            QTest::newRow(size + " suggestion, long") << screen << true << longWord << false;
            QTest::newRow(size + " suggestion, long latin") << screen << true << QString(80, 'W') << false;
            QTest::newRow(size + " suggestion, short") << screen << true << QStringLiteral("奶粉 1段") << true;
            QTest::newRow(size + " history, long") << screen << false << longWord << false;
        }
    }
    void longWordsEndInAnEllipsisWithinTheirRow()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, suggestion);
        QFETCH(QString, word);
        QFETCH(bool, whole);
        const TestSupport::PhoneScreen phone(screen);
        m_server.setJson(QStringLiteral("/goods/search/fuzzy"), QJsonObject{{"list", QJsonArray{word}}});
        if (!suggestion)
            QVERIFY(history().addKeywordToDB(word));
        SearchViewController *search = open();
        SearchCollectionView *grid = search->searchCollentionView();
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/hotwords/index")));
        if (suggestion) {
            QTest::keyClicks(search->searchBar(), QStringLiteral("a"));
            QVERIFY(m_server.waitForAnswer(QStringLiteral("/goods/search/fuzzy")));
            ZOV_TRY_VERIFY(search->searchViewModel()->isAssociationalWord());
        }
        const IndexPath row = IndexPath::forItem(0, suggestion ? 0 : 1);
        ZOV_TRY_COMPARE(grid->wordAt(row), word);
        auto *cell = qobject_cast<HistorySearchCollectionCell *>(grid->CollectionView::cellForItemAtIndexPath(row));
        QVERIFY(cell);
        const QLabel *label = cell->keywordLabel();
        QVERIFY2(textCut(label).isEmpty(), qPrintable(textCut(label)));
        QVERIFY(cell->geometry().right() < grid->width());
        const QString shown = label->text();
        if (whole) {
            QCOMPARE(shown, word);
        } else {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY2(shown.size() > 1 && word.startsWith(shown.chopped(1)), qPrintable(shown));
        }
    }

    // As a host's overlay, the bar is the host's to show: the screen does not take it as its own
    // title, and a bar no host ever showed goes with the screen.
    void overlayBarBelongsToItsHost()
    {
        auto *host = new BaseViewController;
        auto *search = new SearchViewController(host);
        search->setSuperController(host);
        QPointer<QLineEdit> bar = search->searchBar();
        QVERIFY(!search->titleView());
        QCOMPARE(bar->focusPolicy(), Qt::ClickFocus); // no search opens by itself with the window
        delete host;
        QVERIFY(bar.isNull());
    }

    // What the two word replies mean: a null or missing list is no words; a payload or a list of
    // another kind, a refusal and a "status" that is not text are failed replies (none).
    void wordReplies_data()
    {
        QTest::addColumn<QJsonValue>("reply");
        QTest::addColumn<bool>("suggestions"); // read as a "/goods/search/fuzzy" reply, else hot words
        QTest::addColumn<QVariant>("words");   // a QStringList, or invalid for none
        const QVariant none;
        const auto ok = [](const QJsonValue &msg) { return QJsonValue(QJsonObject{{"status", "ok"}, {"msg", msg}}); };
        const QJsonObject noMsg{{"status", "ok"}};
        QTest::newRow("hot words") << ok(QJsonArray{"奶粉", 7, QJsonValue::Null, "", QJsonObject{}}) << false
                                   << QVariant(QStringList{"奶粉", "7"});
        QTest::newRow("hot words null") << ok(QJsonValue::Null) << false << QVariant(QStringList{});
        QTest::newRow("hot words missing") << QJsonValue(noMsg) << false << QVariant(QStringList{});
        QTest::newRow("hot words a text") << ok("奶粉") << false << none;
        QTest::newRow("hot words an object") << ok(QJsonObject{{"list", QJsonArray{"奶粉"}}}) << false << none;
        QTest::newRow("hot words refused") << QJsonValue(QJsonObject{{"status", "fail"}, {"msg", QJsonArray{"x"}}})
                                           << false << none;
        QTest::newRow("hot words, status a number") << QJsonValue(QJsonObject{{"status", 1}, {"msg", QJsonArray{"x"}}})
                                                    << false << none;
        QTest::newRow("suggestions") << ok(QJsonObject{{"list", QJsonArray{"奶粉", true, "奶瓶"}}}) << true
                                     << QVariant(QStringList{"奶粉", "奶瓶"});
        QTest::newRow("suggestions without list") << ok(QJsonObject{}) << true << QVariant(QStringList{});
        QTest::newRow("suggestions, list null") << ok(QJsonObject{{"list", QJsonValue::Null}}) << true
                                                << QVariant(QStringList{});
        QTest::newRow("suggestions, msg null") << ok(QJsonValue::Null) << true << QVariant(QStringList{});
        QTest::newRow("suggestions, msg missing") << QJsonValue(noMsg) << true << QVariant(QStringList{});
        QTest::newRow("suggestions, msg a text") << ok("奶粉") << true << none;
        QTest::newRow("suggestions, msg a list") << ok(QJsonArray{"奶粉"}) << true << none;
        QTest::newRow("suggestions, list a text") << ok(QJsonObject{{"list", "奶粉"}}) << true << none;
        QTest::newRow("suggestions, list an object") << ok(QJsonObject{{"list", QJsonObject{{"0", "奶粉"}}}}) << true
                                                     << none;
        QTest::newRow("suggestions refused") << QJsonValue(QJsonObject{{"status", "fail"}, {"msg", "x"}}) << true
                                             << none;
        QTest::newRow("suggestions, status a number")
            << QJsonValue(QJsonObject{{"status", 1}, {"msg", QJsonObject{{"list", QJsonArray{"x"}}}}}) << true << none;
    }
    void wordReplies()
    {
        QFETCH(QJsonValue, reply);
        QFETCH(bool, suggestions);
        QFETCH(QVariant, words);
        const std::optional<QStringList> read = suggestions ? SearchCollectionViewModel::readSuggestions(reply)
                                                            : SearchCollectionViewModel::readHotWords(reply);
        QCOMPARE(read.has_value(), words.isValid());
        if (read)
            QCOMPARE(*read, words.toStringList());
    }

    void suggestionReplyWithoutList()
    {
        m_server.setJson(QStringLiteral("/goods/search/fuzzy"), QJsonObject{});
        SearchViewController *search = open();
        QTest::keyClicks(search->searchBar(), QStringLiteral("x"));
        QVERIFY(m_server.waitForAnswer(QStringLiteral("/goods/search/fuzzy")));
        ZOV_TRY_VERIFY(search->searchViewModel()->isAssociationalWord());
        SearchCollectionView *grid = search->searchCollentionView();
        QCOMPARE(grid->numberOfSections(grid), 1);
        QCOMPARE(grid->CollectionView::numberOfItemsInSection(0), 0);
    }

    // A database that cannot be read: the screen works without history and says why in the log.
    void unreadableDatabase()
    {
        DatabaseManager::releaseManager();
        const QString file = QDir(DatabaseManager::databaseDirectory()).filePath(DatabaseManager::fileName);
        for (const QString &part : {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()})
            QFile::remove(file + part);
        {
            QFile garbage(file);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray("not a database at all ").repeated(200));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^error: ")));
        SearchViewController *search = open();
        SearchCollectionView *grid = search->searchCollentionView();
        ZOV_TRY_COMPARE(sectionWords(grid, 0), kHotWords);
        QCOMPARE(grid->numberOfSections(grid), 1);
        search->searchBar()->setText(QStringLiteral("奶粉"));
        QTest::keyClick(search->searchBar(), Qt::Key_Return);
        QVERIFY(topList());
        QCOMPARE(topList()->keyword(), QStringLiteral("奶粉"));

        m_screens.close();
        settle();
        DatabaseManager::releaseManager();
        QVERIFY(QFile::remove(file));
    }
};

ZOV_TEST_MAIN(TestSearchViewController)
#include "tst_SearchViewController.moc"
