/*
 * Checks that values written through UserDefaults to an INI file come back with the same type when
 * a fresh instance reads that file. It also checks that registered defaults are read but never
 * stored, that typed getters fall back to empty values on absent or mismatched keys, and that a
 * failed write is reported while memory keeps the values. The last checks cover the storage
 * folder's permissions and where the standard instance lives. Each test opens its own instance on
 * a file in the shared temporary folder, and only synchronize() makes values visible to a later
 * instance on that file.
 */
#include "support/TestMain.h"

#include "platform/foundation/UserDefaults.h"

#include <QJsonArray>
#include <QJsonObject>

class TestUserDefaults : public QObject
{
    Q_OBJECT
private:
    // One folder serves every test of the object, so a file written by one test or row is still
    // there for the next unless it is removed.
    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    // Each row pairs the value stored with the value expected back; JSON arrays and objects are
    // expected to come back as plain variant lists and maps.
    void valuesSurviveARestart_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const QVariantMap nested{{"name", QStringLiteral("张三 🛒")},
                                 {"tags", QVariantList{1, QStringLiteral("二"), true}},
                                 {"inner", QVariantMap{{"x", 2.5}, {"empty", QVariantList{}}}}};
        QTest::newRow("unicode text") << QVariant(QStringLiteral("éü 中文 \"quoted\", a=b; c")) << QVariant(QStringLiteral("éü 中文 \"quoted\", a=b; c"));
        // Leading zeros must survive, so text that parses as a number has to stay text rather than
        // become 7.
        QTest::newRow("text that looks like a number") << QVariant(QStringLiteral("007")) << QVariant(QStringLiteral("007"));
        QTest::newRow("text that looks like a list") << QVariant(QStringLiteral("[1,2]")) << QVariant(QStringLiteral("[1,2]"));
        QTest::newRow("empty text") << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("integer") << QVariant(42) << QVariant(42);
        // This is 2^53 + 1, which a double cannot hold exactly, so the value only survives if it
        // is kept as a 64-bit integer.
        QTest::newRow("large integer") << QVariant(qint64(9007199254740993LL)) << QVariant(qint64(9007199254740993LL));
        QTest::newRow("double") << QVariant(3.25) << QVariant(3.25);
        QTest::newRow("bool") << QVariant(false) << QVariant(false);
        QTest::newRow("one-element list") << QVariant(QVariantList{QStringLiteral("only")})
                                          << QVariant(QVariantList{QStringLiteral("only")});
        QTest::newRow("list of text with commas") << QVariant(QVariantList{"a,b", "c"}) << QVariant(QVariantList{"a,b", "c"});
        QTest::newRow("nested dictionary") << QVariant(nested) << QVariant(nested);
        QTest::newRow("json array") << QVariant(QJsonArray{1, "x", QJsonObject{{"k", "值"}}})
                                    << QVariant(QVariantList{1, "x", QVariantMap{{"k", QStringLiteral("值")}}});
        QTest::newRow("json object") << QVariant(QJsonObject{{"list", QJsonArray{true, 1.5}}})
                                     << QVariant(QVariantMap{{"list", QVariantList{true, 1.5}}});
    }
    void valuesSurviveARestart()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QString file = path("restart.ini");
        // Every row writes the same file, so the previous row's file is removed first.
        QFile::remove(file);
        {
            UserDefaults defaults(file);
            // A slash is a group separator in QSettings keys, and this key must still work as one
            // key.
            QVERIFY(defaults.setValue(QStringLiteral("键 key/with slash"), value));
            QCOMPARE(defaults.value(QStringLiteral("键 key/with slash")), expected);
            // The scope closes the first instance, so the restarted one can only see what
            // synchronize put on disk.
            QVERIFY(defaults.synchronize());
        }
        UserDefaults restarted(file);
        const QVariant read = restarted.value(QStringLiteral("键 key/with slash"));
        QCOMPARE(read, expected);
        // A list or a dictionary comes back as one, never flattened to text.
        if (expected.metaType().id() == QMetaType::QVariantList)
            QCOMPARE(restarted.arrayForKey(QStringLiteral("键 key/with slash")), expected.toList());
        if (expected.metaType().id() == QMetaType::QVariantMap)
            QCOMPARE(restarted.dictionaryForKey(QStringLiteral("键 key/with slash")), expected.toMap());
    }

    void defaultsAreReadButNotWritten()
    {
        const QString file = path("defaults.ini");
        {
            UserDefaults defaults(file);
            // The spelling "seleted_first_tab" is kept as it stands; the same key is read back
            // below.
            defaults.registerDefaults({{"seleted_first_tab", 2}, {"sound", true}, {"name", "guest"}});
            QCOMPARE(defaults.integerForKey("seleted_first_tab"), 2);
            QCOMPARE(defaults.boolForKey("sound"), true);
            defaults.setValue("name", "张");
            QCOMPARE(defaults.stringForKey("name"), QStringLiteral("张"));
            defaults.removeObject("name");
            // Removing the stored value lets the registered default show through again.
            QCOMPARE(defaults.stringForKey("name"), QStringLiteral("guest"));
            defaults.setValue("other", 1);
            QVERIFY(defaults.synchronize());
        }
        UserDefaults restarted(file);
        // Registered defaults live only in the instance that registered them, so a new instance
        // sees nothing for these keys.
        QVERIFY(!restarted.value("seleted_first_tab").isValid());
        QVERIFY(!restarted.value("name").isValid());
        QCOMPARE(restarted.integerForKey("other"), 1);
        QSettings raw(file, QSettings::IniFormat);
        // The raw file holds just the key set explicitly; the default and the removed key never
        // reach it.
        QCOMPARE(raw.allKeys(), QStringList{"other"});
    }

    void typedGettersOfAbsentAndMismatchedValues()
    {
        UserDefaults defaults(path("typed.ini"));
        QCOMPARE(defaults.stringForKey("absent"), QString());
        QCOMPARE(defaults.integerForKey("absent"), 0);
        QCOMPARE(defaults.boolForKey("absent"), false);
        defaults.setValue("n", "12");
        defaults.setValue("list", QVariantList{1});
        defaults.setValue("yes", "YES");
        QCOMPARE(defaults.integerForKey("n"), 12);
        QCOMPARE(defaults.doubleForKey("n"), 12.0);
        // The text "YES" is expected to read as true.
        QCOMPARE(defaults.boolForKey("yes"), true);
        // A value of another kind gives the empty value of the asked type instead of a conversion.
        QCOMPARE(defaults.stringForKey("list"), QString());
        QCOMPARE(defaults.dictionaryForKey("list"), QVariantMap());
        QCOMPARE(defaults.arrayForKey("n"), QVariantList());
        // Storing an invalid variant removes the key.
        defaults.setValue("n", QVariant());
        QVERIFY(!defaults.value("n").isValid());
    }

    void failedWriteIsReportedAndKeepsTheOldFile()
    {
        const QString file = path("kept.ini");
        {
            UserDefaults first(file);
            first.setValue("token", "abc");
            QVERIFY(first.synchronize());
        }
        // Tests may run as root, which ignores permissions: a folder that is really a file
        // cannot be written by anyone.
        QFile blocker(path("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent path is a regular file, so no folder can be made for this one.
        UserDefaults broken(path("not-a-folder") + "/defaults.ini");
        broken.setValue("a", 1);
        QVERIFY(!broken.synchronize());
        QCOMPARE(broken.integerForKey("a"), 1); // still readable in memory

        // A file that is itself unwritable (a folder in its place) must not be replaced or damaged.
        QDir().mkpath(path("folder-as-file.ini"));
        UserDefaults blocked(path("folder-as-file.ini"));
        blocked.setValue("b", 2);
        QVERIFY(!blocked.synchronize());
        QVERIFY(QFileInfo(path("folder-as-file.ini")).isDir());

        // The earlier good file must still hold its value after the failed writes.
        UserDefaults again(file);
        QCOMPARE(again.stringForKey("token"), QStringLiteral("abc"));
    }

    void folderIsTheMembersAlone()
    {
        const QString folder = path("private");
        UserDefaults defaults(folder + "/defaults.ini");
        defaults.setValue("token", "abc");
        QVERIFY(defaults.synchronize());
        // The folder made for the file is expected to be readable by its owner only, with no read
        // or search access for group or others.
        const QFileDevice::Permissions perms = QFile::permissions(folder);
        QVERIFY(perms & QFileDevice::ReadOwner);
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)));
    }

    void standardLivesInTheDataFolder()
    {
        QVERIFY(UserDefaults::defaultFilePath().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        UserDefaults::standard().setValue("k", QVariantList{1, 2});
        QVERIFY(UserDefaults::standard().synchronize());
        // A separate instance on the same path sees what standard() synchronized, so both resolve
        // to one file.
        QCOMPARE(UserDefaults(UserDefaults::defaultFilePath()).arrayForKey("k"), (QVariantList{1, 2}));
    }
};

ZOV_TEST_MAIN(TestUserDefaults)
#include "tst_UserDefaults.moc"
