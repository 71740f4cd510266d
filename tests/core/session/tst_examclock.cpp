/*
 * Checks the exam clock and the text it shows. human turns milliseconds into clock text, and
 * ExamClock works out each step from the start time, the limit and the time handed to tick. With a
 * limit above zero it counts down and ends by timing out; with zero or less it counts up and
 * doesn't time out. tick gives a step only between start and stop. The times are passed in, so no
 * test waits or reads the real clock.
 */
#include "core/session/ExamClock.h"

#include <QTest>

#include <limits>

using namespace quizmoor;
using namespace std::chrono_literals;

namespace {

// The tests express later moments as offsets from this start.
const QDateTime startTime(QDate(2026, 3, 5), QTime(14, 7, 9, 250));

} // namespace

class TstExamClock : public QObject {
    Q_OBJECT

private slots:
    void human_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0:00");
        QTest::newRow("part second truncated") << qint64(999) << QStringLiteral("0:00");
        QTest::newRow("seconds padded") << qint64(7'000) << QStringLiteral("0:07");
        QTest::newRow("minutes unpadded") << qint64(300'000) << QStringLiteral("5:00");
        // 3,599,999 ms is 3599 whole seconds, or 59:59; rounding up would show a full hour too
        // early.
        QTest::newRow("just under an hour") << qint64(3'599'999) << QStringLiteral("59:59");
        QTest::newRow("an hour") << qint64(3'600'000) << QStringLiteral("1:00:00");
        // 3909 seconds are 1 hour, 5 minutes and 9 seconds; minutes get their leading zero only
        // behind an hour.
        QTest::newRow("hours, padded minutes") << qint64(3'909'000) << QStringLiteral("1:05:09");
        QTest::newRow("hours unbounded") << qint64(360'000'000) << QStringLiteral("100:00:00");
        // The sign goes and the half second is cut: 61.5 seconds become 1:01.
        QTest::newRow("sign dropped") << qint64(-61'500) << QStringLiteral("1:01");
    }
    void human()
    {
        QFETCH(qint64, msecs);
        QFETCH(QString, text);
        QCOMPARE(quizmoor::human(std::chrono::milliseconds(msecs)), text);
    }

    // Each step is computed from the start time alone, so a step that comes
    // late (or a skipped step) shows the true remaining time.
    void tick_data()
    {
        QTest::addColumn<qint64>("limitMinutes");
        QTest::addColumn<qint64>("afterMsecs");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<QString>("text");
        // The step run at once already counts the first second as under way.
        QTest::newRow("30 min, at once") << qint64(30) << qint64(0) << false << QStringLiteral("29:59");
        QTest::newRow("90 min, at once") << qint64(90) << qint64(0) << false << QStringLiteral("1:29:59");
        QTest::newRow("1 min, at once") << qint64(1) << qint64(0) << false << QStringLiteral("0:59");
        // A current time before the start must not add to the limit: five seconds back still shows
        // 29:59 and not 30:05.
        QTest::newRow("30 min, wall clock set back")
            << qint64(30) << qint64(-5'000) << false << QStringLiteral("29:59");
        QTest::newRow("30 min, a moment later")
            << qint64(30) << qint64(1) << false << QStringLiteral("29:59");
        QTest::newRow("30 min, first second")
            << qint64(30) << qint64(1'000) << false << QStringLiteral("29:59");
        QTest::newRow("90 min, first second")
            << qint64(90) << qint64(1'000) << false << QStringLiteral("1:29:59");
        // 1800 - 125.5 leaves 1674.5 seconds, cut to 1674, which is 27:54.
        QTest::newRow("30 min, late step")
            << qint64(30) << qint64(125'500) << false << QStringLiteral("27:54");
        QTest::newRow("1 min, one second left")
            << qint64(1) << qint64(59'000) << false << QStringLiteral("0:01");
        // 999 ms are left here, less than a whole second, so the exam times out now instead of
        // showing 0:00 first.
        QTest::newRow("1 min, under a second left") << qint64(1) << qint64(59'001) << true << QString();
        QTest::newRow("1 min, exactly up") << qint64(1) << qint64(60'000) << true << QString();
        QTest::newRow("1 min, step long overdue") << qint64(1) << qint64(600'000) << true << QString();
        QTest::newRow("no limit, at once") << qint64(0) << qint64(0) << false << QStringLiteral("0:00");
        QTest::newRow("no limit, counts up")
            << qint64(0) << qint64(59'999) << false << QStringLiteral("0:59");
        QTest::newRow("no limit, a minute") << qint64(0) << qint64(60'000) << false << QStringLiteral("1:00");
        QTest::newRow("no limit, an hour")
            << qint64(0) << qint64(3'600'000) << false << QStringLiteral("1:00:00");
        QTest::newRow("negative limit counts up")
            << qint64(-5) << qint64(61'000) << false << QStringLiteral("1:01");
        // This many minutes does not fit into 64 bits as milliseconds, and a wrapped product could
        // look like a limit already used up. The row gives no text, so only the missing timeout is
        // checked.
        QTest::newRow("huge limit does not overflow")
            << std::numeric_limits<qint64>::max() << qint64(1'000) << false << QString();
    }
    void tick()
    {
        QFETCH(qint64, limitMinutes);
        QFETCH(qint64, afterMsecs);
        QFETCH(bool, timedOut);
        QFETCH(QString, text);
        ExamClock clock(limitMinutes);
        clock.start(startTime);
        const std::optional<ExamClock::Step> step = clock.tick(startTime.addMSecs(afterMsecs));
        QVERIFY(step.has_value());
        QCOMPARE(step->timedOut, timedOut);
        // An empty text means "not checked" while time remains, but after a timeout the step's
        // text really has to be empty.
        if (!text.isEmpty() || timedOut)
            QCOMPARE(step->text, text);
    }

    void tickDoesNothingWhenStopped()
    {
        ExamClock clock(30);
        // A clock that was never started behaves like a stopped one.
        QVERIFY(!clock.tick(startTime).has_value());
        clock.start(startTime);
        QVERIFY(clock.isRunning());
        clock.stop();
        QVERIFY(!clock.isRunning());
        QVERIFY(!clock.tick(startTime.addSecs(5)).has_value());
    }

    // A reset starts the count again from the new start time.
    void restartCountsFromNewStart()
    {
        ExamClock clock(10);
        clock.start(startTime);
        // The limit is 600 seconds, and 600 - 301 = 299 gives 4:59.
        QCOMPARE(clock.tick(startTime.addSecs(301))->text, QStringLiteral("4:59"));
        clock.start(startTime.addSecs(400));
        // One second after the second start 599 seconds remain; counted from the first start it
        // would be 600 - 401 = 199, or 3:19.
        QCOMPARE(clock.tick(startTime.addSecs(401))->text, QStringLiteral("9:59"));
    }
};

QTEST_APPLESS_MAIN(TstExamClock)
#include "tst_examclock.moc"
