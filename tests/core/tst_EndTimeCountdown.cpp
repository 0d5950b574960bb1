#include "support/TestMain.h"

#include "core/EndTimeCountdown.h"
#include "platform/foundation/Clock.h"

#include <cmath>
#include <limits>

namespace {

// Plays a countdown against a fake clock, one step per ";":
//   "end +N" / "end -N"  counts to the clock plus (or minus) N seconds; "end nan" to no number
//   "seconds N"          counts N seconds from now
//   "+x" / "-x"          the clock moves on (or is set back) by x seconds; a running count ticks
//   "pause", "resume"    the application goes away and comes back
// and answers what the count said, in order: the seconds left at each "ticked", "end" at "ended".
QString play(EndTimeCountdown &countdown, FakeClock &clock, const QString &script)
{
    QStringList said;
    QObject::connect(&countdown, &EndTimeCountdown::ticked, &countdown,
                     [&said](qint64 left) { said << QString::number(left); });
    QObject::connect(&countdown, &EndTimeCountdown::ended, &countdown, [&said] { said << QStringLiteral("end"); });
    for (const QString &raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = raw.trimmed().split(QLatin1Char(' '));
        const QString &step = words.first();
        if (step == QLatin1String("end")) {
            const QString at = words.value(1);
            countdown.start(at == QLatin1String("nan") ? std::nan("") : clock.now() + at.toDouble());
        } else if (step == QLatin1String("seconds")) {
            countdown.startSeconds(words.value(1).toDouble());
        } else if (step == QLatin1String("pause")) {
            countdown.pause();
        } else if (step == QLatin1String("resume")) {
            countdown.resume();
        } else if (step.startsWith(QLatin1Char('+')) || step.startsWith(QLatin1Char('-'))) {
            clock.advance(step.toDouble());
            if (countdown.isTicking())
                countdown.tick();
        } else {
            return QStringLiteral("unknown step \"%1\"").arg(raw.trimmed());
        }
    }
    return said.join(QLatin1Char(' '));
}

} // namespace

// The one countdown to an end time that every deadline of the shop is shown by.
class TestEndTimeCountdown : public QObject
{
    Q_OBJECT
private slots:
    void counts_data()
    {
        QTest::addColumn<int>("endsAt");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("said");
        // A time left given in whole seconds reads as given at once and one less a second later.
        QTest::newRow("900 s: 15:00 at once, 14:59 a second later") << 0 << "seconds 900; +1" << "900 899";
        QTest::newRow("one day, one hour, one minute, one second") << 0 << "end +90061; +1" << "90061 90060";
        // The seconds still to go are rounded up: a fraction left is a second left.
        QTest::newRow("fractional end rounds up") << 0 << "end +10.5; +0.5; +1" << "11 10 9";
        QTest::newRow("a late tick skips no second") << 0 << "seconds 900; +1.3; +0.9" << "900 899 898";
        QTest::newRow("an early tick repeats no second") << 0 << "seconds 10; +0.98; +0.04" << "10 9";
        QTest::newRow("missed ticks: the clock says") << 0 << "seconds 100; +7.5" << "100 93";
        QTest::newRow("0:00:01, then the end") << 0 << "seconds 2; +1; +1; +1" << "2 1 end";
        QTest::newRow("already past") << 0 << "end -5; +1" << "end";
        QTest::newRow("exactly now") << 0 << "end +0" << "end";
        // Screens that end a second early or late say so through endsAt, by the same count.
        QTest::newRow("ends at 1 left") << 1 << "seconds 2; +1" << "2 end";
        QTest::newRow("ends below 0") << -1 << "seconds 1; +1; +1" << "1 0 end";
        QTest::newRow("clock set back: no time given back") << 0 << "seconds 600; +1; -3600; +1" << "600 599 598";
        QTest::newRow("clock set back, then past the end")
            << 0 << "seconds 2; -86400; +1; +1" << "2 1 end";
        QTest::newRow("clock set forward counts as passed") << 0 << "seconds 600; +100" << "600 500";
        QTest::newRow("away 10 minutes: 10 minutes less") << 0 << "seconds 3600; pause; +600; resume" << "3600 3000";
        QTest::newRow("ended while away") << 0 << "seconds 60; pause; +120; resume" << "60 end";
        QTest::newRow("set back while away") << 0 << "seconds 60; pause; -1000; resume" << "60 60";
        QTest::newRow("the end is told once") << 0 << "seconds 1; +2; resume; +1" << "1 end";
        QTest::newRow("a new end counts again") << 0 << "seconds 1; +2; end +5" << "1 end 5";
        QTest::newRow("no number: nothing counted") << 0 << "end nan; +1; resume" << "";
        QTest::newRow("absurdly far: held, never wraps") << 0 << "end +1e300" << "998300000000";
    }
    void counts()
    {
        QFETCH(int, endsAt);
        QFETCH(QString, script);
        QFETCH(QString, said);
        FakeClock clock(1700000000.25);
        EndTimeCountdown countdown;
        countdown.setEndsAt(endsAt);
        QCOMPARE(play(countdown, clock, script), said);
    }

    // Ticks come just after the seconds left change, not a fixed second after the last one.
    void ticksAtTheChange_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("whole seconds") << 900.0 << 1020;
        QTest::newRow("0.3 to the change") << 10.3 << 320;
        QTest::newRow("almost a second") << 10.995 << 1015;
    }
    void ticksAtTheChange()
    {
        QFETCH(double, left);
        QFETCH(int, intervalMs);
        FakeClock clock;
        EndTimeCountdown countdown;
        countdown.start(clock.now() + left);
        QVERIFY(countdown.isTicking());
        QCOMPARE(countdown.tickIntervalMs(), intervalMs);
    }

    void stateAfterTheEnd()
    {
        FakeClock clock;
        EndTimeCountdown countdown;
        countdown.startSeconds(1);
        QVERIFY(!countdown.hasEnded());
        clock.advance(1);
        QVERIFY(countdown.hasEnded());
        countdown.tick();
        QVERIFY(!countdown.isTicking());
        QCOMPARE(countdown.secondsLeft(), qint64(0));
        countdown.stop();
        QVERIFY(!countdown.hasEndTime());
        QVERIFY(!countdown.hasEnded());
    }

    // What the screens decide by the time agrees with the count after the clock was set back.
    void nowFollowsTheSetback()
    {
        FakeClock clock(1000);
        EndTimeCountdown countdown;
        countdown.start(1100);
        clock.set(400);
        QCOMPARE(countdown.secondsLeft(), qint64(100));
        QCOMPARE(countdown.now(), 1000.0);
        clock.advance(30);
        QCOMPARE(countdown.now(), 1030.0);
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("dayClock");
        QTest::addColumn<QString>("minuteClock");
        QTest::newRow("1d 1h 1m 1s") << qint64(90061) << "1天 1:01:01" << "1501:01";
        QTest::newRow("one day") << qint64(86400) << "1天 0:00:00" << "1440:00";
        QTest::newRow("a second short of a day") << qint64(86399) << "23:59:59" << "1439:59";
        QTest::newRow("15 minutes") << qint64(900) << "0:15:00" << "15:00";
        QTest::newRow("125 s") << qint64(125) << "0:02:05" << "02:05";
        QTest::newRow("59 s") << qint64(59) << "0:00:59" << "00:59";
        QTest::newRow("0") << qint64(0) << "0:00:00" << "00:00";
        QTest::newRow("below 0 reads 0") << qint64(-5) << "0:00:00" << "00:00";
    }
    void texts()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, dayClock);
        QFETCH(QString, minuteClock);
        QCOMPARE(EndTimeCountdown::dayClockText(seconds), dayClock);
        QCOMPARE(EndTimeCountdown::minuteClockText(seconds), minuteClock);
    }
};

ZOV_TEST_MAIN(TestEndTimeCountdown)
#include "tst_EndTimeCountdown.moc"
