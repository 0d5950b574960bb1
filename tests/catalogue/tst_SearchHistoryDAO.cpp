// The search history on a database of the test's own: order, duplicates, bounds, clearing,
// keywords that look like SQL, and files that cannot be used.
#include "support/TestMain.h"
#include "catalogue/SearchHistoryDAO.h"
#include "core/DAO.h"
#include "core/DatabaseManager.h"
#include "core/SqlDatabase.h"
#include "core/SqliteLibrary.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// Database errors are logged as warnings starting with "error: ", so this pattern lets
// ignoreMessage expect each one without fixing its text.
const QRegularExpression kLogError(QStringLiteral("^error: "));
}

class TestSearchHistoryDAO : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Held in a shared pointer because the DAO is constructed from the same manager pointer.
    std::shared_ptr<DatabaseManager> m_manager;
    std::unique_ptr<SearchHistoryDAO> m_dao;

    QString path() const { return m_dir->filePath(QStringLiteral("zovmarket.sqlite")); }
    QStringList newest() { return m_dao->getLastestTwentyKeywords().value_or(QStringList{QStringLiteral("<none>")}); }
    QStringList all() { return m_dao->getAllKeywords().value_or(QStringList{QStringLiteral("<none>")}); }
    // QVERIFY returns from this helper on the first failure, which stops the loop while the
    // failure is still recorded for the test.
    void addAll(int count, const QString &prefix = QStringLiteral("k"))
    {
        for (int i = 0; i < count; ++i)
            QVERIFY(m_dao->addKeywordToDB(prefix + QString::number(i)));
    }
    // Rows as SQLite holds them, read on a connection of the test's own.
    int rowCount()
    {
        // The count is taken on a separate connection straight from the file, not through the DAO.
        // Any failure returns -1, which never equals an expected count.
        SqlConnection db;
        if (!db.open(path()))
            return -1;
        SqlStatement count = db.prepare(QStringLiteral("select count(*) from search_history"));
        return count.step() == SqlStatement::Step::Row ? count.columnText(0).toInt() : -1;
    }

private slots:
    void init()
    {
        // Each test gets a fresh directory and database. cleanup releases the DAO, then the
        // manager, then the directory, so the file is closed before its folder is removed.
        m_dir = std::make_unique<QTemporaryDir>();
        m_manager = std::make_shared<DatabaseManager>(path());
        QVERIFY(m_manager->isDatabaseOpened());
        QVERIFY(DAO::createTablesNeeded(*m_manager));
        m_dao = std::make_unique<SearchHistoryDAO>(m_manager);
    }
    void cleanup()
    {
        m_dao.reset();
        m_manager.reset();
        m_dir.reset();
    }

    void newestFirstAndAKeywordOnce()
    {
        // Adding A again moves it to the front without a second row, which gives the order A, B
        // and two rows.
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("A")));
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("B")));
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("A")));
        QCOMPARE(newest(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(rowCount(), 2);
        // Exact comparison: capitals are another keyword.
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("a")));
        QCOMPARE(newest(), (QStringList{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("B")}));
    }

    void tenShownAHundredKept()
    {
        // With 11 keywords, getLastestTwentyKeywords gives the ten newest, k10 down to k1, while
        // getAllKeywords still holds all 11.
        addAll(11);
        QStringList ten;
        for (int i = 10; i >= 1; --i)
            ten << QStringLiteral("k%1").arg(i);
        QCOMPARE(newest(), ten);
        QCOMPARE(all().size(), 11);
        QVERIFY(m_dao->isContainKeyword(QStringLiteral("k0")));
    }

    // The table never grows beyond its bound, however much is searched.
    void tenThousandKeywordsKeepAHundred()
    {
        // After 10000 additions only maxStoredKeywords rows remain, k9999 down to k9900, so the
        // oldest are dropped and the bound here is 100.
        addAll(10000);
        QCOMPARE(rowCount(), SearchHistoryDAO::maxStoredKeywords);
        const QStringList kept = all();
        QCOMPARE(kept.size(), SearchHistoryDAO::maxStoredKeywords);
        QCOMPARE(kept.first(), QStringLiteral("k9999"));
        QCOMPARE(kept.last(), QStringLiteral("k9900"));
        QVERIFY(!m_dao->isContainKeyword(QStringLiteral("k9899")));
    }

    void storedAsText_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("stored");
        // Quotes, SQL text and LIKE wildcards are stored exactly as typed. The keyword is trimmed
        // at both ends, but inner spaces are kept.
        QTest::newRow("quote") << QStringLiteral("L'Oréal") << QStringLiteral("L'Oréal");
        QTest::newRow("sql") << QStringLiteral("x'); DROP TABLE search_history; --")
                             << QStringLiteral("x'); DROP TABLE search_history; --");
        QTest::newRow("double quotes") << QStringLiteral("\"奶粉\" OR 1=1") << QStringLiteral("\"奶粉\" OR 1=1");
        QTest::newRow("wildcards") << QStringLiteral("%_") << QStringLiteral("%_");
        QTest::newRow("trimmed") << QStringLiteral("  面膜 \t") << QStringLiteral("面膜");
        QTest::newRow("inner spaces kept") << QStringLiteral("a  b") << QStringLiteral("a  b");
    }
    void storedAsText()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, stored);
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("before")));
        QVERIFY(m_dao->addKeywordToDB(keyword));
        QCOMPARE(newest(), (QStringList{stored, QStringLiteral("before")}));
        QVERIFY(m_dao->isContainKeyword(stored));
        // A wildcard or a quote matches only itself.
        QVERIFY(!m_dao->isContainKeyword(QStringLiteral("%")));
        // The delete is given the untrimmed keyword and still removes the trimmed row that was
        // stored.
        QVERIFY(m_dao->deleteKeywordFromDB(keyword));
        QCOMPARE(newest(), QStringList{QStringLiteral("before")});
    }

    void blankOrMissingNotStored_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("spaces") << QStringLiteral("   ");
        // Full-width space and a newline count as blank too, so such a keyword is refused with
        // false and the list stays unchanged.
        QTest::newRow("full-width space and newline") << QStringLiteral("\u3000\n");
    }
    void blankOrMissingNotStored()
    {
        QFETCH(QString, keyword);
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("kept")));
        QVERIFY(!m_dao->addKeywordToDB(keyword));
        QCOMPARE(newest(), QStringList{QStringLiteral("kept")});
    }

    void clearing()
    {
        addAll(3);
        // Deleting a keyword that was never stored succeeds and leaves the other rows, while a
        // null keyword returns false.
        QVERIFY(m_dao->deleteKeywordFromDB(QStringLiteral("not stored")));
        QCOMPARE(all().size(), 3);
        QVERIFY(m_dao->deleteAllSearchKeywordsFromDB());
        QCOMPARE(newest(), QStringList());
        QCOMPARE(all(), QStringList());
        QVERIFY(!m_dao->deleteKeywordFromDB(QString()));
    }

    void schemaAgainKeepsRows()
    {
        addAll(2);
        // Creating the tables again keeps the rows already there.
        QVERIFY(DAO::createTablesNeeded(*m_manager));
        QCOMPARE(all().size(), 2);
    }

    // A database closed and removed (the platform clears caches) is made again on next use.
    void reopensAfterClose()
    {
        addAll(2);
        // The file is closed and removed, and the next addition makes a new database, so the old
        // two rows are gone.
        m_manager->closeDataBase();
        QVERIFY(QFile::remove(path()));
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("again")));
        QCOMPARE(newest(), QStringList{QStringLiteral("again")});
    }

    void unusableFiles_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: the path is a folder
        QTest::newRow("not a database") << QByteArray("this is not a database file, but it is long enough....");
        QTest::newRow("a folder") << QByteArray();
    }
    void unusableFiles()
    {
        QFETCH(QByteArray, content);
        const QString bad = m_dir->filePath(QStringLiteral("bad.sqlite"));
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(bad));
        } else {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The text is repeated 100 times to give 5.5 KB, well beyond a SQLite header, so the
            // file is read and refused rather than taken as an empty database.
            file.write(content.repeated(100));
        }
        // Opening in the constructor fails and logs one error.
        QTest::ignoreMessage(QtWarningMsg, kLogError);
        auto manager = std::make_shared<DatabaseManager>(bad);
        QVERIFY(!manager->isDatabaseOpened());
        SearchHistoryDAO dao(manager);
        // Each use tries to open it again, says why it cannot, and answers without data.
        QTest::ignoreMessage(QtWarningMsg, kLogError);
        QTest::ignoreMessage(QtWarningMsg, kLogError);
        QVERIFY(!dao.addKeywordToDB(QStringLiteral("奶粉")));
        QTest::ignoreMessage(QtWarningMsg, kLogError);
        QTest::ignoreMessage(QtWarningMsg, kLogError);
        // A failed read is an empty optional, which is distinct from an empty list.
        QVERIFY(!dao.getLastestTwentyKeywords());
        QTest::ignoreMessage(QtWarningMsg, kLogError);
        QVERIFY(!dao.isContainKeyword(QStringLiteral("奶粉")));
        if (!content.isEmpty()) {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content.repeated(100)); // the member's file is left as it was
        }
    }

    // SQLite is loaded when the first connection opens: a library that cannot be loaded, or one
    // that lacks a function, makes every connection on it fail with the reason, and no file is made.
    void sqliteThatCannotBeLoaded_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("zov-no-such-sqlite") << QStringLiteral("SQLite cannot be loaded");
        // The C library loads but has no SQLite in it.
        QTest::newRow("not SQLite") << QStringLiteral("c") << QStringLiteral("has no sqlite3_open_v2");
    }
    void sqliteThatCannotBeLoaded()
    {
        QFETCH(QString, library);
        QFETCH(QString, reason);
        // A private library object with the given name, separate from SqliteLibrary::shared().
        const SqliteLibrary sqlite(library, 6);
        QVERIFY(!sqlite.isLoaded());
        QVERIFY2(sqlite.error().contains(reason), qPrintable(sqlite.error()));
        // A connection on the failed library cannot open, reports the library's own error,
        // prepares only invalid statements and creates no file.
        SqlConnection connection(sqlite);
        const QString file = m_dir->filePath(QStringLiteral("never.sqlite"));
        QVERIFY(!connection.open(file));
        QVERIFY(!connection.isOpen());
        QCOMPARE(connection.lastError(), sqlite.error());
        QVERIFY(!connection.prepare(QStringLiteral("select 1")).isValid());
        QVERIFY(!QFile::exists(file));
        // The shared library is still loaded, so a failing private one leaves it untouched.
        QVERIFY(SqliteLibrary::shared().isLoaded());
    }

    // Another writer holds the database: storing fails and says so, reading goes on, and once the
    // lock is gone storing works again.
    void lockedByAnotherWriter()
    {
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("before")));
        SqlConnection other;
        QVERIFY(other.open(path()));
        // The other connection holds an exclusive transaction, so the DAO's write fails and logs
        // one error.
        QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QTest::ignoreMessage(QtWarningMsg, kLogError);
        QVERIFY(!m_dao->addKeywordToDB(QStringLiteral("while locked")));
        // Reading still returns the earlier row while the lock is held.
        QCOMPARE(newest(), QStringList{QStringLiteral("before")});
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        // After ROLLBACK releases the lock, the same call succeeds again.
        QVERIFY(m_dao->addKeywordToDB(QStringLiteral("after")));
        QCOMPARE(newest(), (QStringList{QStringLiteral("after"), QStringLiteral("before")}));
    }

    // Locked while it is being opened: the manager stays closed, and opens at a later use.
    void lockedAtOpening()
    {
        const QString file = m_dir->filePath(QStringLiteral("held.sqlite"));
        SqlConnection other;
        QVERIFY(other.open(file));
        // A rollback journal and an exclusive transaction with a pending CREATE keep the file
        // locked while the manager tries to open it.
        QVERIFY(other.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE t (x)")));
        QTest::ignoreMessage(QtWarningMsg, kLogError);
        auto manager = std::make_shared<DatabaseManager>(file);
        QVERIFY(!manager->isDatabaseOpened());
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
        other.close();
        SearchHistoryDAO dao(manager);
        // The DAO's first use after the commit opens the database and creates its tables, so the
        // keyword is stored.
        QVERIFY(dao.addKeywordToDB(QStringLiteral("奶粉")));
        QCOMPARE(dao.getLastestTwentyKeywords().value_or(QStringList()), QStringList{QStringLiteral("奶粉")});
    }
};

ZOV_TEST_MAIN(TestSearchHistoryDAO)
#include "tst_SearchHistoryDAO.moc"
