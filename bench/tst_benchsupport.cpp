// Checks of what the benchmark figures rest on: the profile really signs the application in (or
// the start-up run would time the guide), the generated replies read as the goods list reads
// them, the launcher reads the programs' reports and the kernel's figures right, and the
// application's first-frame hook reports and quits.
#include "BuildConfig.h"
#include "catalogue/NewGoodsModel.h"
#include "core/AppConfig.h"
#include "member/OrderCell.h"
#include "member/OrderViewController.h"
#include "platform/ui/TableView.h"
#include "catalogue/GoodsListViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ProgressHUD.h"
#include "support/BenchSupport.h"
#include "support/GoodsList.h"
#include "support/HomeLaunch.h"
#include "support/Launch.h"
#include "support/OrderList.h"
#include "support/ProcessTree.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

class TestBenchSupport : public QObject
{
    Q_OBJECT
private slots:
    void signedInProfileSkipsTheGuide();

    void generatedReplyReadsAsAGoodsPage_data();
    void generatedReplyReadsAsAGoodsPage();
    void generatedItemsCoverEveryTileState();

    void goodsListShowsOnlyTheTilesInView();
    void orderListLoadsUnpaidOrdersAndCountsDownInView();

    void parseFirstFrame_data();
    void parseFirstFrame();
    void parseCallgrindTotal_data();
    void parseCallgrindTotal();
    void readSpans_data();
    void readSpans();
    void statusField_data();
    void statusField();
    void summarize_data();
    void summarize();
    void parentInStat_data();
    void parentInStat();
    void processKind_data();
    void processKind();
    void sharedPagesCountOnce();

    void applicationReportsItsFirstFrame();
    void applicationWithoutATabBarFailsLoudly();
    void applicationReportsItsHomeContent();
};

void TestBenchSupport::signedInProfileSkipsTheGuide()
{
    // The profile of main() was written before anything read the settings.
    QVERIFY(AppConfig::isLogin());
    QVERIFY(!AppConfig::isFirstComeIn());
}

void TestBenchSupport::generatedReplyReadsAsAGoodsPage_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("page") << 20;
    QTest::newRow("long") << 10000;
}

void TestBenchSupport::generatedReplyReadsAsAGoodsPage()
{
    QFETCH(int, count);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bench::goodsReply(count), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.object().value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
    const NewGoodsModel page = NewGoodsModel::fromJson(doc.object().value(QStringLiteral("msg")));
    QVERIFY(page.listIsArray());
    QCOMPARE(page.list().size(), count);
    QCOMPARE(page.records(), QString::number(count));
    QSet<QString> ids;
    for (const NewGoodsDetailModelPtr &item : page.list()) {
        QVERIFY(!item->ID().isEmpty());
        ids.insert(item->ID());
        QVERIFY(item->name().contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))));
        QVERIFY(!item->pic().isEmpty());
        // Every amount must read, or the tiles would show no price and the figures would lie.
        QVERIFY2(item->price().has_value(), qPrintable(item->ID()));
        QVERIFY(item->marketprice().has_value());
        QVERIFY(item->premoney().has_value());
        QVERIFY(*item->price() > Money::zero());
        if (item->isdiscount() == 1)
            QVERIFY(*item->price() < *item->marketprice());
    }
    QCOMPARE(ids.size(), count);
}

void TestBenchSupport::generatedItemsCoverEveryTileState()
{
    // A list that never shows a discount, a variants badge or a sold-out mark would measure a
    // cheaper tile than the shop's.
    const QJsonDocument doc = QJsonDocument::fromJson(bench::goodsReply(100));
    const NewGoodsModel page = NewGoodsModel::fromJson(doc.object().value(QStringLiteral("msg")));
    int discounts = 0, badges = 0, soldOut = 0, fractional = 0;
    for (const NewGoodsDetailModelPtr &item : page.list()) {
        discounts += item->isdiscount() == 1;
        badges += item->skunum() >= 2;
        soldOut += item->stocknum() <= 0;
        fractional += item->price()->fen() % 100 != 0;
    }
    QVERIFY(discounts > 0);
    QVERIFY(badges > 0);
    QVERIFY(soldOut > 0);
    QVERIFY(fractional > 0);
}

void TestBenchSupport::goodsListShowsOnlyTheTilesInView()
{
    // The application's own goods list, loaded from its canned server.
    bench::GoodsList list(1000);
    QCOMPARE(list.items(), 1000);
    QCOMPARE(list.requests(), 1);
    CollectionView *view = list.grid();
    // Two columns of tiles S*150/320 wide, at least 5 apart, 7.5 from the edges.
    const CollectionViewLayoutAttributes first = view->layoutAttributesForItemAtIndexPath(IndexPath::forItem(0, 0));
    const CollectionViewLayoutAttributes second = view->layoutAttributesForItemAtIndexPath(IndexPath::forItem(1, 0));
    const CollectionViewLayoutAttributes third = view->layoutAttributesForItemAtIndexPath(IndexPath::forItem(2, 0));
    QCOMPARE(first.frame.topLeft(), QPointF(7.5, 5));
    QCOMPARE(first.frame.size(), QSizeF(375.0 * 150 / 320, 375.0 * 219 / 320));
    QCOMPARE(second.frame.top(), first.frame.top());
    // A flow layout spreads the spare width between the items of a line: the row spans the insets.
    QVERIFY(second.frame.left() >= first.frame.right() + 5);
    QCOMPARE(second.frame.right(), 375 - 7.5);
    QCOMPARE(third.frame.top(), first.frame.bottom() + 5);
    const int shown = int(view->visibleCells().size());
    QVERIFY(shown > 0 && shown <= 8);
    QCOMPARE(list.liveCells(), shown);

    // A load asks once more and times each part in order.
    const bench::GoodsList::Load load = list.load();
    QCOMPARE(list.requests(), 2);
    QCOMPARE(list.items(), 1000);
    QVERIFY(load.asked < load.reloadStarted);
    QVERIFY(load.reloadStarted < load.reloaded);
    QVERIFY(load.reloaded < load.replyReleased);
    QVERIFY(load.replyReleased <= load.shown);
    QVERIFY(!list.screen()->HUD() || !list.screen()->HUD()->isVisible());

    view->setContentOffset(QPointF(0, view->maximumContentOffset().y()));
    QCoreApplication::processEvents();
    QVERIFY(view->indexPathsForVisibleItems().contains(IndexPath::forItem(999, 0)));
    QVERIFY(list.liveCells() <= 12);
    // One page of one: the end of the list asks for nothing more.
    QCoreApplication::processEvents();
    QCOMPARE(list.requests(), 2);
}

void TestBenchSupport::orderListLoadsUnpaidOrdersAndCountsDownInView()
{
    // The scroll figures of the order list stand for rows that count down: every order is unpaid
    // with time to pay, and the list shows the generated page in full.
    const QJsonDocument doc = QJsonDocument::fromJson(bench::ordersReply(50));
    const std::optional<QList<OrderViewController::Row>> page =
        OrderViewController::rowsOf(doc.object().value(QStringLiteral("msg")), 0);
    QVERIFY(page.has_value());
    const QList<OrderViewController::Row> &rows = *page;
    QCOMPARE(rows.size(), 50);
    int twoParcels = 0;
    for (const OrderViewController::Row &row : rows) {
        QCOMPARE(row.model.state(), OrderModel::State::Unpaid);
        QVERIFY(row.model.paytimeleft() > 3600);
        QVERIFY(row.model.packageList().has_value());
        QVERIFY(row.model.goodsLineCount() >= 1);
        twoParcels += row.model.packageList()->size() == 2;
    }
    QVERIFY(twoParcels > 0);

    bench::OrderList list(50);
    QCOMPARE(list.rows(), 50);
    QCOMPARE(list.requests(), 1);
    const int shown = int(list.table()->visibleCells().size());
    QVERIFY(shown > 0 && shown < 50);
    QCOMPARE(list.runningTimers(), shown);
    QCOMPARE(list.liveCells(), shown);
}

void TestBenchSupport::parseFirstFrame_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("ms");
    QTest::newRow("alone") << QByteArray("first-frame-ms 31.25\n") << true << 31.25;
    QTest::newRow("after other lines") << QByteArray("hello\nfirst-frame-ms 12\n") << true << 12.0;
    QTest::newRow("no newline") << QByteArray("first-frame-ms 7.5") << true << 7.5;
    QTest::newRow("missing") << QByteArray("nothing here\n") << false << 0.0;
    QTest::newRow("not a number") << QByteArray("first-frame-ms soon\n") << false << 0.0;
    QTest::newRow("negative") << QByteArray("first-frame-ms -3\n") << false << 0.0;
    QTest::newRow("empty") << QByteArray() << false << 0.0;
}

void TestBenchSupport::parseFirstFrame()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, ok);
    QFETCH(double, ms);
    double read = 0;
    QCOMPARE(bench::parseFirstFrame(output, &read), ok);
    if (ok)
        QCOMPARE(read, ms);
}

void TestBenchSupport::parseCallgrindTotal_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("instructions");
    const QByteArray head = "# callgrind format\nversion: 1\ncreator: callgrind-3.19.0\npid: 4242\ncmd:  zovmarket\n"
                            "part: 1\n\ndesc: I1 cache: \n\npositions: line\nevents: Ir\n";
    QTest::newRow("summary in the header") << head + "summary: 60123456\n\nob=(1) /usr/lib/ld.so\n" << qint64(60123456);
    QTest::newRow("totals at the end") << head + "fn=(1) main\n5 100\n\ntotals: 53500000\n" << qint64(53500000);
    QTest::newRow("more events after the instructions") << QByteArray("events: Ir Dr\nsummary: 1200 300\n")
                                                        << qint64(1200);
    QTest::newRow("none") << head << qint64(-1);
    QTest::newRow("not a number") << QByteArray("summary: lots\n") << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestBenchSupport::parseCallgrindTotal()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, instructions);
    QCOMPARE(bench::parseCallgrindTotal(text), instructions);
}

namespace {
// Callgrind's dumps of a run by their number.
using SpanDumps = QMap<int, QByteArray>;
} // namespace

void TestBenchSupport::readSpans_data()
{
    // Dumps by their number; an empty text stands for a dump without a total.
    QTest::addColumn<SpanDumps>("dumps");
    QTest::addColumn<QList<qint64>>("counts");
    QTest::addColumn<bool>("error");
    const auto dump = [](qint64 total) { return QByteArray("events: Ir\nsummary: ") + QByteArray::number(total) + '\n'; };
    SpanDumps eleven;
    QList<qint64> elevenCounts;
    for (int n = 1; n <= 11; ++n) {
        eleven[n] = dump(1000 + n);
        elevenCounts << 1000 + n;
    }
    QTest::newRow("in the order of their numbers, past 9") << eleven << elevenCounts << false;
    QTest::newRow("up to the first missing") << SpanDumps{{1, dump(5)}, {2, dump(6)}, {4, dump(8)}}
                                             << QList<qint64>{5, 6} << false;
    QTest::newRow("none") << SpanDumps{} << QList<qint64>{} << false;
    QTest::newRow("none from the first") << SpanDumps{{2, dump(6)}} << QList<qint64>{} << false;
    QTest::newRow("a dump without a total") << SpanDumps{{1, dump(5)}, {2, QByteArray()}}
                                            << QList<qint64>{} << true;
}

void TestBenchSupport::readSpans()
{
    QFETCH(SpanDumps, dumps);
    QFETCH(QList<qint64>, counts);
    QFETCH(bool, error);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (auto it = dumps.cbegin(); it != dumps.cend(); ++it) {
        QFile file(folder.filePath(QStringLiteral("callgrind.out.%1-01").arg(it.key())));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value().isEmpty() ? QByteArray("events: Ir\n") : it.value());
    }
    // Another thread's dump and the final file are not spans of the main thread.
    QFile other(folder.filePath(QStringLiteral("callgrind.out.1-02")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("summary: 999999\n");
    const bench::InstructionSpans spans = bench::readSpans(folder.path());
    QCOMPARE(QList<qint64>(spans.counts.begin(), spans.counts.end()), counts);
    QCOMPARE(spans.ok, !counts.isEmpty());
    QCOMPARE(!spans.error.isEmpty(), error);
}

void TestBenchSupport::statusField_data()
{
    const QByteArray status = "Name:\tzovmarket\nVmPeak:\t  912345 kB\nVmHWM:\t   38112 kB\nVmRSS:\t   30000 kB\n"
                              "Threads:\t7\n";
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<qint64>("kib");
    QTest::newRow("high-water mark") << status << QByteArray("VmHWM") << qint64(38112);
    QTest::newRow("resident") << status << QByteArray("VmRSS") << qint64(30000);
    // "VmHWM" must not be taken for a field that only starts alike.
    QTest::newRow("prefix of another") << QByteArray("VmHWMx:\t5 kB\n") << QByteArray("VmHWM") << qint64(-1);
    QTest::newRow("absent") << status << QByteArray("VmSwap") << qint64(-1);
    QTest::newRow("no unit") << QByteArray("Threads:\t7\n") << QByteArray("Threads") << qint64(-1);
}

void TestBenchSupport::statusField()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, field);
    QFETCH(qint64, kib);
    QCOMPARE(bench::statusFieldKiB(text, field.constData()), kib);
}

void TestBenchSupport::summarize_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::newRow("odd, unsorted") << QList<double>{5, 1, 3} << 3.0 << 3.0 << 1.0 << 5.0;
    QTest::newRow("even: middle two") << QList<double>{4, 1, 10, 2} << 3.0 << 4.25 << 1.0 << 10.0;
    QTest::newRow("one") << QList<double>{7} << 7.0 << 7.0 << 7.0 << 7.0;
    QTest::newRow("none") << QList<double>{} << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestBenchSupport::summarize()
{
    QFETCH(QList<double>, values);
    const bench::Summary s = bench::summarize(std::vector<double>(values.begin(), values.end()));
    QCOMPARE(s.count, int(values.size()));
    QFETCH(double, median);
    QFETCH(double, mean);
    QFETCH(double, min);
    QFETCH(double, max);
    QCOMPARE(s.median, median);
    QCOMPARE(s.mean, mean);
    QCOMPARE(s.min, min);
    QCOMPARE(s.max, max);
}

void TestBenchSupport::parentInStat_data()
{
    QTest::addColumn<QByteArray>("stat");
    QTest::addColumn<qint64>("parent");
    QTest::newRow("plain") << QByteArray("4242 (zovmarket) S 4100 4242 4100 0 -1") << qint64(4100);
    // The command name is the process's own and may hold spaces and brackets.
    QTest::newRow("name with brackets") << QByteArray("77 (Web (Content) 1) R 12 77 12 0") << qint64(12);
    QTest::newRow("cut short") << QByteArray("77 (x) S") << qint64(-1);
    QTest::newRow("no name") << QByteArray("77 x S 12") << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestBenchSupport::parentInStat()
{
    QFETCH(QByteArray, stat);
    QFETCH(qint64, parent);
    QCOMPARE(bench::parentInStat(stat), parent);
}

void TestBenchSupport::processKind_data()
{
    // /proc/<pid>/cmdline: each argument ends with a NUL.
    const auto cmdline = [](std::initializer_list<const char *> arguments) {
        QByteArray line;
        for (const char *argument : arguments)
            line += QByteArray(argument) + '\0';
        return line;
    };
    const char *helper = "/usr/lib/qt6/libexec/QtWebEngineProcess";
    const QByteArray zygote = cmdline({helper, "--type=zygote", "--no-sandbox"});
    const QByteArray unsandboxedZygote = cmdline({helper, "--type=zygote", "--no-zygote-sandbox", "--no-sandbox"});
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("parentLine");
    QTest::addColumn<QString>("kind");
    QTest::newRow("zygote") << zygote << cmdline({"/opt/zovmarket"}) << "zygote";
    QTest::newRow("forked by the zygote") << zygote << zygote << "renderer";
    QTest::newRow("forked by the unsandboxed zygote") << unsandboxedZygote << unsandboxedZygote << "utility";
    QTest::newRow("started as a renderer") << cmdline({helper, "--type=renderer", "--lang=en"}) << zygote
                                           << "renderer";
    QTest::newRow("another program") << cmdline({"/usr/bin/gpg-agent", "--daemon"}) << QByteArray() << "gpg-agent";
}

void TestBenchSupport::processKind()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, parentLine);
    QFETCH(QString, kind);
    QCOMPARE(bench::processKind(line, parentLine), kind);
}

void TestBenchSupport::sharedPagesCountOnce()
{
    const qint64 self = QCoreApplication::applicationPid();
    const qint64 once = bench::uniqueResidentKiB({self});
    if (once < 0)
        QSKIP("the kernel shows physical pages to privileged readers only");
    // The same pages named twice are counted once, and this process holds at least its heap.
    QCOMPARE(bench::uniqueResidentKiB({self, self}), once);
    QVERIFY(once > 1024);
    QVERIFY(once <= bench::ownStatusKiB("VmRSS") + 1024);
}

void TestBenchSupport::applicationReportsItsFirstFrame()
{
    const bench::LaunchResult r = bench::launchToFirstFrame(QStringLiteral(ZOV_APP_BINARY),
                                                            QProcessEnvironment::systemEnvironment().toStringList());
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.firstFrameMs > 0);
    QVERIFY(r.firstFrameMs < 30000);
}

void TestBenchSupport::applicationWithoutATabBarFailsLoudly()
{
    // A signed-out profile shows the guide: there is no tab bar to time, and the hook says so
    // rather than waiting for a paint that never comes.
    bench::Profile signedOut; // its own folders for this start only
    const bench::LaunchResult r = bench::launchToFirstFrame(QStringLiteral(ZOV_APP_BINARY),
                                                            QProcessEnvironment::systemEnvironment().toStringList(),
                                                            10000);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("tab bar")), qPrintable(r.error));
}

void TestBenchSupport::applicationReportsItsHomeContent()
{
    // Against the sandbox, whose home opens on its activity channel: a web page, drawn by the engine.
    bench::Profile member; // its own folders for this start only
    member.writeSignedIn(QString::fromLatin1(BuildConfig::appVersion), bench::sandboxToken());
    bench::SandboxShop shop;
    QTemporaryDir folder;
    QVERIFY2(shop.start(QStringLiteral(ZOV_SANDBOX_BINARY), QStringLiteral(ZOV_SANDBOX_DATA),
                        folder.filePath(QStringLiteral("port"))),
             qPrintable(shop.error()));
    const bench::HomeRun run = bench::launchToHomeContent(
        QStringLiteral(ZOV_APP_BINARY),
        bench::withShop(QProcessEnvironment::systemEnvironment().toStringList(), shop.base()), false);
    QVERIFY2(run.ok, qPrintable(run.error));
    QCOMPARE(run.contentKind, QStringLiteral("web"));
    QVERIFY(run.firstMs > 0);
    QVERIFY(run.contentMs > run.firstMs);
}

int main(int argc, char *argv[])
{
    bench::Profile profile;
    profile.writeSignedIn(QString::fromLatin1(BuildConfig::appVersion));
    QApplication app(argc, argv);
    // The application's name places its settings file; the profile was written under it.
    QApplication::setApplicationName(QStringLiteral("zovmarket"));
    TestBenchSupport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_benchsupport.moc"
