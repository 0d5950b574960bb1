#include "support/TestMain.h"

#include "core/ListPaging.h"

#include <QMap>

namespace {
using Ticket = ListPaging::Ticket;

// Plays a list's requests and replies, one step per ";":
//   "a=first"  a first page is sent, its ticket named a
//   "b=next"   the next page is sent (the step fails when there is none to ask for)
//   "replace"  the query changes (a sort, a filter, another tab)
//   "ok a 2/5" a's reply came: page 2 of 5
//   "refuse a" a was refused by the server
// and answers which of the named tickets are still current, in name order ("a,c").
QString play(ListPaging &paging, const QString &script)
{
    QMap<QString, Ticket> tickets;
    for (const QString &raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = raw.trimmed().split(QLatin1Char(' '));
        const QString &step = words.first();
        if (step.endsWith(QLatin1String("=first"))) {
            tickets.insert(step.left(step.indexOf(QLatin1Char('='))), paging.beginFirstPage());
        } else if (step.endsWith(QLatin1String("=next"))) {
            const std::optional<Ticket> next = paging.beginNextPage();
            if (!next)
                return QStringLiteral("no next page at \"%1\"").arg(raw.trimmed());
            tickets.insert(step.left(step.indexOf(QLatin1Char('='))), *next);
        } else if (step == QLatin1String("replace")) {
            paging.replaceQuery();
        } else if (step == QLatin1String("ok")) {
            const QStringList count = words.value(2).split(QLatin1Char('/'));
            paging.acceptPage(tickets.value(words.value(1)), count.value(0).toInt(), count.value(1).toInt());
        } else if (step == QLatin1String("refuse")) {
            paging.acceptRefusal(tickets.value(words.value(1)));
        } else {
            return QStringLiteral("unknown step \"%1\"").arg(raw.trimmed());
        }
    }
    QStringList current;
    for (auto it = tickets.cbegin(); it != tickets.cend(); ++it)
        if (paging.isCurrent(it.value()))
            current << it.key();
    return current.join(QLatin1Char(','));
}
} // namespace

// The paging that every paged list shares: which page comes next, when the footer goes, and
// which replies still count once the query was replaced or a first page overtaken.
class TestListPaging : public QObject
{
    Q_OBJECT
private slots:
    void lastPageRule_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("last");
        QTest::newRow("1 of 2") << 1 << 2 << false;
        QTest::newRow("4 of 5") << 4 << 5 << false;
        QTest::newRow("5 of 5") << 5 << 5 << true;
        QTest::newRow("6 of 5") << 6 << 5 << true;
        QTest::newRow("1 of 1") << 1 << 1 << true;
        QTest::newRow("no total") << 1 << 0 << true;
        QTest::newRow("no page") << 0 << 5 << true;
        QTest::newRow("negative total") << 1 << -3 << true;
        QTest::newRow("negative page") << -1 << 5 << true;
    }
    void lastPageRule()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(bool, last);
        QCOMPARE(ListPaging::isLastPage(page, pages), last);
    }

    void requestsAndReplies_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("current"); // the tickets still current at the end
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("next"); // the page the next pull up asks for; 0: none, footer hidden

        // Pages and totals.
        QTest::newRow("nothing asked") << "" << "" << false << 0 << 0;
        QTest::newRow("first page out") << "a=first" << "a" << false << 0 << 0;
        QTest::newRow("1 of 5") << "a=first; ok a 1/5" << "a" << true << 1 << 2;
        QTest::newRow("1 of 1") << "a=first; ok a 1/1" << "a" << true << 1 << 0;
        QTest::newRow("pages follow to the last")
            << "a=first; ok a 1/3; b=next; ok b 2/3; c=next; ok c 3/3" << "a" << true << 3 << 0;
        QTest::newRow("no total") << "a=first; ok a 1/0" << "a" << true << 1 << 0;
        QTest::newRow("page missing") << "a=first; ok a 0/5" << "a" << true << 1 << 0;
        QTest::newRow("garbled counts") << "a=first; ok a -1/-1" << "a" << true << 1 << 0;
        // The page shown is the one asked for: a reply that says page 1 again does not make
        // the list ask for page 2 twice.
        QTest::newRow("reply names another page")
            << "a=first; ok a 1/5; b=next; ok b 1/5" << "a" << true << 2 << 3;

        // Replaced and overtaken tickets.
        QTest::newRow("query replaced while page 2 is out")
            << "a=first; ok a 1/5; b=next; replace; ok b 2/5" << "" << true << 1 << 0;
        QTest::newRow("replaced query asked again")
            << "a=first; ok a 1/5; b=next; replace; c=first; ok b 2/5; ok c 1/2" << "c" << true << 1 << 2;
        QTest::newRow("pull down while page 3 is out")
            << "a=first; ok a 1/5; b=next; ok b 2/5; c=next; d=first; ok c 3/5" << "d" << true << 2 << 0;
        QTest::newRow("a later first page overtakes") << "a=first; b=first; ok a 1/9" << "b" << false << 0 << 0;
        QTest::newRow("the later one is shown") << "a=first; b=first; ok a 1/9; ok b 1/2" << "b" << true << 1 << 2;
        QTest::newRow("the same page twice is appended once")
            << "a=first; ok a 1/5; b=next; c=next; ok b 2/5; ok c 2/5" << "a" << true << 2 << 3;
        QTest::newRow("an old page after the new first page")
            << "a=first; ok a 1/5; b=next; ok b 2/5; c=next; replace; d=first; ok d 1/5; ok c 3/5"
            << "d" << true << 1 << 2;

        // Refusals.
        QTest::newRow("refused first page") << "a=first; ok a 1/5; b=first; refuse b" << "b" << false << 0 << 0;
        QTest::newRow("refused further page is asked again")
            << "a=first; ok a 1/5; b=next; refuse b" << "a,b" << true << 1 << 2;
        QTest::newRow("stale refusal") << "a=first; ok a 1/5; b=first; c=first; refuse b" << "c" << true << 1 << 0;
        QTest::newRow("refusal of a replaced query")
            << "a=first; ok a 1/5; replace; refuse a" << "" << true << 1 << 0;
    }
    void requestsAndReplies()
    {
        QFETCH(QString, script);
        QFETCH(QString, current);
        QFETCH(bool, loaded);
        QFETCH(int, shown);
        QFETCH(int, next);
        ListPaging paging;
        QCOMPARE(play(paging, script), current);
        QCOMPARE(paging.isLoaded(), loaded);
        QCOMPARE(paging.shownPage(), shown);
        const std::optional<Ticket> nextTicket = paging.beginNextPage();
        QCOMPARE(nextTicket ? nextTicket->page : 0, next);
        QCOMPARE(paging.footerHidden(), next == 0);
        if (nextTicket)
            QVERIFY(paging.isCurrent(*nextTicket));
    }

    void ticketsOfNoRequestAreNotCurrent()
    {
        ListPaging paging;
        paging.acceptPage(paging.beginFirstPage(), 1, 5);
        const quint64 generation = paging.generation();
        QVERIFY(!paging.isCurrent(Ticket{generation, 0}));
        QVERIFY(!paging.isCurrent(Ticket{generation, -1}));
        QVERIFY2(!paging.isCurrent(Ticket{generation, 3}), "page 3 before page 2 is shown");
        QVERIFY(!paging.isCurrent(Ticket{generation + 1, 1}));
        // Taking them changes nothing.
        paging.acceptPage(Ticket{generation, 3}, 3, 5);
        paging.acceptRefusal(Ticket{generation + 1, 1});
        QCOMPARE(paging.shownPage(), 1);
        QVERIFY(paging.isLoaded());
    }
};

ZOV_TEST_MAIN(TestListPaging)
#include "tst_ListPaging.moc"
