/*
 * Checks that an exam attempt can be saved, read back and continued. A helper plays through a
 * shuffled exam, the session's snapshot is encoded and decoded, and a second session resumes from
 * it and must score the same. Other tests follow the clock across the gap, feed damaged bytes to
 * the decoder and give the session states that do not match the exam. Decoding judges the form of
 * the bytes alone, while fits() compares a decoded state with an exam, and resume() must refuse
 * what does not fit.
 */
#include "core/session/AttemptState.h"
#include "core/session/ExamSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quizmoor;

namespace {

const QDateTime startTime(QDate(2026, 3, 1), QTime(10, 0, 0));

// Four shuffled single-choice questions and a drag-and-drop one.
Exam mixedExam(qint64 minutes)
{
    Exam exam;
    // The %1 in the title is deliberate test data: text built with QString::arg could replace it,
    // and later checks expect it unchanged.
    exam.title = QStringLiteral("Net %1");
    exam.timeLimitMinutes = minutes;
    exam.shuffleQuestions = true;
    exam.shuffleChoices = true;
    for (int i = 0; i < 4; ++i) {
        Question q(QStringLiteral("single"), QStringLiteral("Q") + QString::number(i + 1));
        for (const char* label : { "A", "B", "C", "D" })
            q.choices << Choice { QString::fromLatin1(label),
                QStringLiteral("text ") + QString::fromLatin1(label), {}, {} };
        // The right answer is the same for the four questions, so play() can pick it without
        // knowing which question the shuffle put at a position.
        q.correct = { QStringLiteral("B") };
        exam.questions << q;
    }
    Question drag(QStringLiteral("dragdrop"), QStringLiteral("Drag"));
    drag.mapping = { { QStringLiteral("S1"), QStringLiteral("T1") } };
    exam.questions << drag;
    return exam;
}

// Starts an attempt and gives it answers, a flag, a mapping and a place.
void play(ExamSession& session)
{
    // The fixed seed gives the same shuffle on each run, so tests that play the same exam start
    // from the same order.
    QRandomGenerator random(7);
    QCOMPARE(session.start(QStringLiteral("Ann"), startTime, random), ExamSession::StartOutcome::Started);
    // p is a position in the shuffled attempt, not an index into the exam's questions. The
    // drag-and-drop question gets its mapping wherever it lands. Of the others, those at even
    // positions are answered and those at odd ones stay open, so a saved state holds both kinds.
    // Position 1 also gets the flag.
    for (qsizetype p = 0; p < session.count(); ++p) {
        if (session.currentQuestion().qtype == QStringLiteral("dragdrop"))
            session.setMapping({ { QStringLiteral("S1"), QStringLiteral("T1") } });
        else if (p % 2 == 0)
            session.toggleChoice(QStringLiteral("B"));
        if (p == 1)
            session.setFlagged(true);
        session.next();
    }
    session.previous();
}

// Changes one field of a valid state and keeps the rest, so a refusal can be traced to that field.
// QJsonValue::Undefined removes the key. An encoded null is a value and would be inserted.
QByteArray withField(const QByteArray& encoded, const QString& key, const QJsonValue& value)
{
    QJsonObject object = QJsonDocument::fromJson(encoded).object();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// The state that lets an attempt go on after the program ended: what it
// keeps, what it refuses to read, and how the clock goes on.
class TstAttemptState : public QObject {
    Q_OBJECT

private slots:
    void aResumedAttemptScoresAsTheOriginal()
    {
        // Zero minutes means no time limit, so the clock counts up.
        const Exam exam = mixedExam(0);
        ExamSession original(exam);
        play(original);
        const QDateTime stoppedAt = startTime.addSecs(600);
        const AttemptState state = original.snapshot(stoppedAt, QByteArrayLiteral("abc"));

        QString why;
        // The state goes through its byte form instead of being handed over directly, so a field
        // lost in encoding or decoding shows up in the comparisons below.
        const std::optional<AttemptState> decoded = attemptstate::decode(attemptstate::encode(state), &why);
        QVERIFY2(decoded, qPrintable(why));
        QVERIFY(decoded->sameProgress(state));
        // The snapshot was taken 600 seconds after the start, and the state counts in
        // milliseconds.
        QCOMPARE(decoded->elapsedMs, 600'000);

        const Exam elsewhere; // the exam the program holds after a restart plays no part
        ExamSession resumed(elsewhere);
        QVERIFY(resumed.resume(exam, *decoded, startTime.addSecs(7200), &why));
        // The shuffled order and the choice order must come from the state. Shuffling again would
        // put the answers, which are stored by position, under other questions.
        QCOMPARE(resumed.order(), original.order());
        QCOMPARE(resumed.position(), original.position());
        QCOMPARE(resumed.currentChoices().first().label, original.currentChoices().first().label);
        QCOMPARE(resumed.answeredCount(), original.answeredCount());
        QCOMPARE(resumed.flaggedCount(), 1);
        QCOMPARE(resumed.candidateName(), QStringLiteral("Ann"));
        QCOMPARE(resumed.startedAt(), startTime);
        // Untimed: the clock counts on from the ten minutes used.
        QCOMPARE(resumed.timeText(), QStringLiteral("10:00"));

        // Both sessions are submitted at the same instant, so their durations differ only by the
        // gap: 9000 for the original, and 600 + (9000 - 7200) = 2400 for the resumed one.
        const QDateTime submitted = startTime.addSecs(9000);
        const ResultRecord a = original.result(QStringLiteral("ann"), submitted);
        const ResultRecord b = resumed.result(QStringLiteral("ann"), submitted);
        QCOMPARE(b.score, a.score);
        QCOMPARE(b.details, a.details);
        QCOMPARE(b.examTitle, QStringLiteral("Net %1"));
        // Ten minutes before the end and half an hour after the resume; the
        // two hours between are not the candidate's.
        QCOMPARE(a.durationSeconds, 9000);
        QCOMPARE(b.durationSeconds, 2400);
    }

    void theClockGoesOnFromTheTimeUsed_data()
    {
        QTest::addColumn<qint64>("usedSeconds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("timedOut");
        // The limit is 30 minutes, 1800 seconds, and the tick comes one second after resuming:
        // 1800 - 600 - 1 = 1199 seconds, shown as 19:59. With nothing used, 1799 seconds remain,
        // shown as 29:59.
        QTest::newRow("ten minutes used") << qint64(600) << QStringLiteral("19:59") << false;
        QTest::newRow("nothing used") << qint64(0) << QStringLiteral("29:59") << false;
        QTest::newRow("time over before the end") << qint64(1800) << QString() << true;
        // A stored time far above the limit must end the attempt as well, not produce a negative
        // remainder.
        QTest::newRow("more than the limit stored") << qint64(99'999) << QString() << true;
    }

    void theClockGoesOnFromTheTimeUsed()
    {
        QFETCH(qint64, usedSeconds);
        QFETCH(QString, shown);
        QFETCH(bool, timedOut);
        const Exam exam = mixedExam(30);
        ExamSession original(exam);
        play(original);
        AttemptState state = original.snapshot(startTime, {});
        // Overwrites the time in the snapshot, which was taken at the start, so each row sets its
        // own without playing for that long.
        state.elapsedMs = usedSeconds * 1000;

        ExamSession resumed(exam);
        // Hours between the end and the resume are not counted.
        const QDateTime resumedAt = startTime.addDays(1);
        // Resuming succeeds even when the time is used up. The time-out is reported by the first
        // tick, in the same way as during a running attempt.
        QVERIFY(resumed.resume(exam, state, resumedAt));
        const std::optional<ExamClock::Step> step = resumed.tick(resumedAt.addSecs(1));
        QVERIFY(step);
        QCOMPARE(step->timedOut, timedOut);
        if (!timedOut)
            QCOMPARE(step->text, shown);
    }

    void hostileBytesAreRefused_data()
    {
        const Exam exam = mixedExam(0);
        ExamSession session(exam);
        play(session);
        // The rows built with withField start from these valid bytes.
        const QByteArray good = attemptstate::encode(session.snapshot(startTime, {}));

        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArrayLiteral("{\"version\":");
        QTest::newRow("a list") << QByteArrayLiteral("[1,2]");
        // The version is checked even though the remaining fields are in order.
        QTest::newRow("other version") << withField(good, QStringLiteral("version"), 2);
        QTest::newRow("no order") << withField(good, QStringLiteral("order"), QJsonValue::Undefined);
        // JSON numbers are doubles in Qt, so an index has to be tested for being whole. Plain
        // conversion could turn 1.5 into a usable position.
        QTest::newRow("fractional index") << withField(good, QStringLiteral("position"), 1.5);
        QTest::newRow("negative index") << withField(good, QStringLiteral("flags"), QJsonArray { -1 });
        // 1e15 is a whole number that a double holds exactly, so testing for a fraction is not
        // enough and the size needs its own limit.
        QTest::newRow("huge index") << withField(good, QStringLiteral("order"), QJsonArray { 1e15 });
        QTest::newRow("label not text") << withField(good, QStringLiteral("choices"),
            QJsonArray { QJsonObject {
                { QStringLiteral("position"), 0 }, { QStringLiteral("labels"), QJsonArray { 3 } } } });
        // A mapping pair has exactly two texts. A third must lead to a refusal, not be ignored.
        QTest::newRow("pair of three") << withField(good, QStringLiteral("mappings"),
            QJsonArray { QJsonObject { { QStringLiteral("position"), 0 },
                { QStringLiteral("pairs"),
                    QJsonArray {
                        QJsonArray { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } } } } });
        QTest::newRow("bad start time")
            << withField(good, QStringLiteral("started_at"), QStringLiteral("yesterday"));
        // One byte above the largest size the decoder accepts.
        QTest::newRow("too large") << QByteArray(attemptstate::maxStateBytes + 1, ' ');
    }

    void hostileBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QString why;
        QVERIFY(!attemptstate::decode(bytes, &why));
        // A refusal must come with a reason, since the returned optional only says that it failed.
        QVERIFY(!why.isEmpty());
    }

    void aStateMustFitItsExam_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("question beyond the exam") << QStringLiteral("order");
        QTest::newRow("question twice") << QStringLiteral("twice");
        QTest::newRow("choice order not whole") << QStringLiteral("choices");
        QTest::newRow("position beyond the attempt") << QStringLiteral("position");
        QTest::newRow("answer beyond the attempt") << QStringLiteral("answer");
        QTest::newRow("flag beyond the attempt") << QStringLiteral("flag");
        QTest::newRow("no questions") << QStringLiteral("empty");
    }

    void aStateMustFitItsExam()
    {
        QFETCH(QString, change);
        const Exam exam = mixedExam(0);
        ExamSession session(exam);
        play(session);
        AttemptState state = session.snapshot(startTime, {});
        // The untouched state fits, so the refusal further down comes from the one change made in
        // between. The reason pointer may be null.
        QVERIFY(attemptstate::fits(state, exam, nullptr));
        // The exam has five questions, so index 5 is the first invalid one, and a position equal
        // to the size of the order is one past the end. indexOf(0) finds where the shuffle put the
        // first question, which has four choices: { 0, 1, 1, 3 } has the right length and range
        // but repeats 1 and lacks 2. Answers and flags are keyed by position in the attempt, so
        // they are checked against its length.
        if (change == QStringLiteral("order"))
            state.order[0] = exam.questions.size();
        else if (change == QStringLiteral("twice"))
            state.order[1] = state.order[0];
        else if (change == QStringLiteral("choices"))
            state.choiceOrders[state.order.indexOf(0)] = { 0, 1, 1, 3 };
        else if (change == QStringLiteral("position"))
            state.position = state.order.size();
        else if (change == QStringLiteral("answer"))
            state.answers.choices.insert(state.order.size(), { QStringLiteral("A") });
        else if (change == QStringLiteral("flag"))
            state.flags.insert(99);
        else
            state.order.clear(), state.choiceOrders.clear();
        QString why;
        QVERIFY(!attemptstate::fits(state, exam, &why));
        QVERIFY(!why.isEmpty());
        ExamSession resumed(exam);
        // resume() has to make the check itself, without relying on the caller to ask fits()
        // first, and a refused state must leave the session stopped.
        QVERIFY(!resumed.resume(exam, state, startTime));
        QVERIFY(!resumed.isRunning());
    }

    void theOfferNamesTheAttempt()
    {
        AttemptState state;
        // The placeholders in the name and the title must appear as typed. Filling the text with
        // chained arg() calls could put the title in place of the %2 in the name.
        state.candidate = QStringLiteral("Ann %2");
        state.title = QStringLiteral("Net %1");
        state.startedAt = startTime;
        state.order = { 2, 0, 1 };
        state.answers.choices.insert(0, { QStringLiteral("A") });
        // Position 2 holds both a mapping and a choice, and position 0 a choice. Counting distinct
        // positions gives 2 of 3, where adding up the two containers would give 3.
        state.answers.mappings.insert(2, {});
        state.answers.choices.insert(2, { QStringLiteral("B") }); // one position, counted once
        QCOMPARE(attemptstate::offerText(state),
            QStringLiteral(
                "Resume the attempt of Ann %2 on Net %1 (2/3 answered, started 2026-03-01 10:00)"));
    }
};

QTEST_MAIN(TstAttemptState)
#include "tst_attemptstate.moc"
