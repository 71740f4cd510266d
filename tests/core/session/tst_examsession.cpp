/*
 * Runs exam attempts from start to stored result and checks the functions that serve them:
 * prompts, answer texts, pictures and layout. An attempt begins with start, which takes over the
 * exam as it is then and draws the orders from the generator passed in; before it, moves do
 * nothing. Answers and flags belong to the current position and last until a reset or a new start.
 * Most session tests build their exam with examOf, and walk brings an attempt into a given state.
 * Clock times are handed in as offsets from startTime. The picture and layout tests need no
 * session.
 */
#include "core/model/ImageData.h"
#include "core/session/ExamLayout.h"
#include "core/session/ExamSession.h"
#include "core/session/QuestionContent.h"
#include "core/session/ResultDetail.h"
#include "core/session/SessionPrompts.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quizmoor;

namespace {

// Makes questions Q1, Q2 and so on in which A is the correct one of two choices, so choosing A
// both answers a question and scores a point. No time limit is set, and the clock then counts up.
Exam examOf(int count)
{
    Exam exam;
    exam.title = QStringLiteral("Net");
    for (int i = 0; i < count; ++i) {
        Question q(QStringLiteral("single"), QStringLiteral("Q%1").arg(i + 1));
        q.choices = { Choice { QStringLiteral("A"), QStringLiteral("a"), {}, {} },
            Choice { QStringLiteral("B"), QStringLiteral("b"), {}, {} } };
        q.correct = { QStringLiteral("A") };
        exam.questions << q;
    }
    return exam;
}

// One bit per pixel in a single colour keeps even a huge picture to a few kilobytes when encoded,
// which the test for oversized pictures needs.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_Mono);
    // A new QImage has undefined pixels; filling it gives the same bytes on each run.
    image.fill(0);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A progressive JPEG of exactly scans scans: its last scan repeated. Each
// repeat costs the decoder a pass over the whole picture.
QByteArray jpegWithScans(int scans)
{
    QImage image(QSize(16, 16), QImage::Format_Grayscale8);
    image.fill(128);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Only a progressive file splits the picture into several scans, whose last one can then be
    // repeated.
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    const QByteArray bytes = buffer.data();
    // FF DA is the JPEG marker that starts a scan. Within compressed scan data an FF byte is
    // followed by 00 or a restart marker, so the search does not stop in the middle of a scan.
    const QByteArray sos("\xFF\xDA", 2);
    const qsizetype lastScan = bytes.lastIndexOf(sos);
    // The last scan runs from its marker to just before the end marker, which takes the final two
    // bytes.
    const QByteArray repeated = bytes.sliced(lastScan, bytes.size() - 2 - lastScan);
    QByteArray out = bytes.first(bytes.size() - 2);
    // Counting begins at the scans the encoder wrote itself: if it wrote 10 and 12 are wanted, two
    // copies are added. A request below the encoder's own number adds nothing, so the file would
    // have more scans than asked for.
    for (qsizetype n = bytes.count(sos); n < scans; ++n)
        out += repeated;
    // The end marker was cut off above so that the copies could go in front of it, and is put back
    // here.
    return out + QByteArray("\xFF\xD9", 2);
}

const QDateTime startTime(QDate(2026, 3, 1), QTime(10, 0, 0));

// Walks a fresh attempt once from the first position, answering and
// flagging the positions given, and stays at the last one.
void walk(ExamSession& session, const QList<int>& answered, const QList<int>& flagged)
{
    // The fixed seed gives an exam with shuffling the same order on each run.
    QRandomGenerator random(1);
    QCOMPARE(session.start(QStringLiteral("Ann"), startTime, random), ExamSession::StartOutcome::Started);
    for (qsizetype p = 0; p < session.count(); ++p) {
        // A position named twice is tapped twice: the answer is taken back.
        for (int a : answered) {
            if (a == p)
                session.toggleChoice(QStringLiteral("A"));
        }
        // The numbers are positions in the attempt, not question indices; the two differ once
        // questions are shuffled.
        if (flagged.contains(p))
            session.setFlagged(true);
        // On the last position next reports Submit without moving, so this final call leaves the
        // attempt there.
        session.next();
    }
}

} // namespace

class TstExamSession : public QObject {
    Q_OBJECT

private slots:
    void shuffledSessionKeepsTheWholeRangeAndResetKeepsTheOrder()
    {
        Exam exam = examOf(40);
        // The range counts from 1, may be written backwards and may reach past the end. "5-3"
        // gives indices 2 to 4 and "30-200" is cut to 29 to 39, which makes 14 of the 40
        // questions.
        exam.questionRange = QStringLiteral("5-3, 30-200");
        exam.randomQuestions = true;
        ExamSession session(exam);
        QRandomGenerator random(7);
        QCOMPARE(session.start(QStringLiteral("Ann"), startTime, random), ExamSession::StartOutcome::Started);
        // Sorting takes the drawn order out of the comparison, so only the set of questions is
        // checked, with none missing or repeated.
        QList<qsizetype> sorted = session.order();
        std::sort(sorted.begin(), sorted.end());
        QList<qsizetype> expected { 2, 3, 4 };
        for (qsizetype i = 29; i < 40; ++i)
            expected << i;
        QCOMPARE(sorted, expected);

        const QList<qsizetype> order = session.order();
        // The lower-case label counts as an answer too. Together with the mapping set after the
        // move it makes the two answered positions expected below.
        session.toggleChoice(QStringLiteral("a"));
        session.setFlagged(true);
        QCOMPARE(session.next(), ExamSession::Move::Moved);
        session.setMapping({ { QStringLiteral("S1"), QStringLiteral("T1") } });
        QCOMPARE(session.answeredCount(), 2);
        // Time restarts at 90 seconds, so the step at 91 must show 0:01 and not 1:31. The order
        // has to survive, while position, answers and flags go back to their first state.
        session.reset(startTime.addSecs(90));
        QCOMPARE(session.order(), order);
        QCOMPARE(session.position(), 0);
        QCOMPARE(session.answeredCount(), 0);
        QVERIFY(!session.isFlagged());
        QCOMPARE(session.timeText(), QStringLiteral("0:00"));
        QCOMPARE(session.tick(startTime.addSecs(91))->text, QStringLiteral("0:01"));
    }

    void movesStopAtTheEnds()
    {
        const Exam exam = examOf(2);
        ExamSession session(exam);
        QRandomGenerator random(1);
        QCOMPARE(session.next(), ExamSession::Move::Unchanged); // nothing runs yet
        session.start(QStringLiteral("Ann"), startTime, random);
        QCOMPARE(session.previous(), ExamSession::Move::Unchanged);
        // Both views are opened on the first question to show that a move closes them; otherwise
        // the next question would come up with its answer already revealed.
        session.toggleAnswer();
        session.toggleImageEnlarged();
        QCOMPARE(session.next(), ExamSession::Move::Moved);
        QVERIFY(!session.showAnswer());
        QVERIFY(!session.imageEnlarged());
        // Going on from the last position asks for submission instead of moving, and the caller
        // has to act on it; the attempt is still running until end is called.
        QCOMPARE(session.next(), ExamSession::Move::Submit);
        QCOMPARE(session.position(), 1);
        session.end();
        QVERIFY(!session.isRunning());
        QVERIFY(!session.tick(startTime.addSecs(5)));
    }

    // A jump moves as Next and Previous do, and only inside the order.
    void goToMovesInsideTheOrderOnly_data()
    {
        // The targets are judged from position 1 of four, so 0 and 3 are the outermost valid ones,
        // while -1 and 4 lie just outside.
        QTest::addColumn<qsizetype>("target");
        QTest::addColumn<bool>("moves");
        QTest::newRow("forward past several") << qsizetype(3) << true;
        QTest::newRow("back to the first") << qsizetype(0) << true;
        QTest::newRow("the current position") << qsizetype(1) << false;
        QTest::newRow("before the first") << qsizetype(-1) << false;
        QTest::newRow("past the last") << qsizetype(4) << false;
    }
    void goToMovesInsideTheOrderOnly()
    {
        QFETCH(qsizetype, target);
        QFETCH(bool, moves);
        const Exam exam = examOf(4);
        ExamSession session(exam);
        QCOMPARE(session.goTo(0), ExamSession::Move::Unchanged); // nothing runs yet
        QRandomGenerator random(1);
        session.start(QStringLiteral("Ann"), startTime, random);
        // Leaves the first position, so that a jump back to 0 is a real move.
        session.next();
        session.toggleAnswer();
        session.toggleImageEnlarged();
        // A refused target, the current position included, must leave the position and both opened
        // views as they were.
        QCOMPARE(session.goTo(target), moves ? ExamSession::Move::Moved : ExamSession::Move::Unchanged);
        QCOMPARE(session.position(), moves ? target : 1);
        // A revealed answer stays while the candidate stays.
        QCOMPARE(session.showAnswer(), !moves);
        QCOMPARE(session.imageEnlarged(), !moves);
    }

    // The detail text is put together from two separate counts, each with its own singular and
    // plural. The rows take each count as zero, one and several.
    void submitAsksWhileSomethingIsOpen_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("answered");
        QTest::addColumn<QList<int>>("flagged");
        QTest::addColumn<QString>("detail"); // empty: submits without asking
        QTest::newRow("all answered") << 3 << QList<int> { 0, 1, 2 } << QList<int>() << QString();
        // Five questions with two answered leave three unanswered, and the flags on positions 2
        // and 4 are counted on their own.
        QTest::newRow("both counts") << 5 << QList<int> { 0, 1 } << QList<int> { 2, 4 }
                                     << QStringLiteral("3 questions are unanswered and 2 are flagged.");
        // Position 0 is both unanswered and flagged and is counted on both sides, so the numbers
        // need not add up to the question count.
        QTest::newRow("one of each, the same position")
            << 2 << QList<int> { 1 } << QList<int> { 0 }
            << QStringLiteral("1 question is unanswered and 1 is flagged.");
        QTest::newRow("many unanswered, one flagged")
            << 4 << QList<int> { 3 } << QList<int> { 3 }
            << QStringLiteral("3 questions are unanswered and 1 is flagged.");
        QTest::newRow("nothing answered")
            << 3 << QList<int>() << QList<int>() << QStringLiteral("3 questions are unanswered.");
        QTest::newRow("one unanswered")
            << 2 << QList<int> { 0 } << QList<int>() << QStringLiteral("1 question is unanswered.");
        QTest::newRow("flagged only") << 3 << QList<int> { 0, 1, 2 } << QList<int> { 0, 2 }
                                      << QStringLiteral("2 questions are flagged.");
        QTest::newRow("one flagged") << 1 << QList<int> { 0 } << QList<int> { 0 }
                                     << QStringLiteral("1 question is flagged.");
    }
    void submitAsksWhileSomethingIsOpen()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, answered);
        QFETCH(QList<int>, flagged);
        QFETCH(QString, detail);
        const Exam exam = examOf(count);
        ExamSession session(exam);
        walk(session, answered, flagged);
        const std::optional<SessionPrompt> prompt = submitPrompt(session);
        // A prompt has to appear exactly when the row gives a detail; without one the exam is
        // submitted at once.
        QCOMPARE(prompt.has_value(), !detail.isEmpty());
        if (!prompt)
            return;
        QCOMPARE(prompt->detail, detail);
        QCOMPARE(prompt->question, QStringLiteral("Submit now?"));
        QCOMPARE(prompt->confirmLabel, QStringLiteral("Submit"));
        QCOMPARE(prompt->cancelLabel, QStringLiteral("Keep working"));
        session.end();
        // An ended attempt asks nothing, although its questions were left open.
        QVERIFY(!submitPrompt(session));
    }

    // Only answers count as something to lose, so flags alone don't ask, and neither does a look
    // through the whole exam.
    void resetAndExitAskOnceAnAnswerIsGiven_data()
    {
        QTest::addColumn<QList<int>>("answered");
        QTest::addColumn<QList<int>>("flagged");
        QTest::addColumn<bool>("asks");
        QTest::newRow("untouched") << QList<int>() << QList<int>() << false;
        QTest::newRow("flagged only") << QList<int>() << QList<int> { 0, 2 } << false;
        // Position 1 is tapped twice, which sets the answer and takes it back, so the attempt
        // counts as untouched again.
        QTest::newRow("answer taken back") << QList<int> { 1, 1 } << QList<int>() << false;
        QTest::newRow("one answer") << QList<int> { 2 } << QList<int>() << true;
        QTest::newRow("all answered") << QList<int> { 0, 1, 2 } << QList<int> { 1 } << true;
    }
    void resetAndExitAskOnceAnAnswerIsGiven()
    {
        QFETCH(QList<int>, answered);
        QFETCH(QList<int>, flagged);
        QFETCH(bool, asks);
        const Exam exam = examOf(3);
        ExamSession session(exam);
        walk(session, answered, flagged);
        // Reset and exit follow the same condition and differ only in their wording, so one column
        // serves both.
        const std::optional<SessionPrompt> reset = resetPrompt(session);
        const std::optional<SessionPrompt> exit = exitPrompt(session);
        QCOMPARE(reset.has_value(), asks);
        QCOMPARE(exit.has_value(), asks);
        if (!asks)
            return;
        const QString lost = QStringLiteral("Your answers will be lost.");
        QCOMPARE(*reset,
            (SessionPrompt { QStringLiteral("Reset the exam?"), lost, QStringLiteral("Reset"),
                QStringLiteral("Cancel") }));
        QCOMPARE(*exit,
            (SessionPrompt {
                QStringLiteral("Exit the exam?"), lost, QStringLiteral("Exit"), QStringLiteral("Cancel") }));
        // After a reset the attempt is untouched again.
        session.reset(startTime);
        QVERIFY(!resetPrompt(session));
        QVERIFY(!exitPrompt(session));
    }

    void firstClockTexts_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        // One millisecond after the start 1799.999 seconds remain, cut to 1799, which is 29:59.
        QTest::newRow("30 minutes") << qint64(30) << qint64(1) << QStringLiteral("29:59");
        QTest::newRow("90 minutes") << qint64(90) << qint64(1) << QStringLiteral("1:29:59");
        QTest::newRow("no limit at start") << qint64(0) << qint64(0) << QStringLiteral("0:00");
        QTest::newRow("no limit past an hour") << qint64(0) << qint64(3600000) << QStringLiteral("1:00:00");
    }
    void firstClockTexts()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        Exam exam = examOf(1);
        exam.timeLimitMinutes = limit;
        ExamSession session(exam);
        QRandomGenerator random(1);
        session.start(QStringLiteral("Ann"), startTime, random);
        // The returned step is left aside because the session keeps the latest text itself, and
        // timeText is what gets compared.
        session.tick(startTime.addMSecs(elapsedMs));
        QCOMPARE(session.timeText(), text);
    }

    void resultUsesTheAccountNameAndTheClock()
    {
        const Exam exam = examOf(3);
        ExamSession session(exam);
        QRandomGenerator random(1);
        session.start(QStringLiteral("Typed Name"), startTime, random);
        // One right answer out of three gives score 1 and 33 percent; unanswered questions still
        // count in the total.
        session.toggleChoice(QStringLiteral("A"));
        // The account name comes in with this call, while the candidate name is the one given to
        // start. The timestamp is the time passed here, 65 seconds after 10:00:00, and not the
        // start of the attempt.
        const ResultRecord r = session.result(QStringLiteral("ann"), startTime.addSecs(65));
        QCOMPARE(r.username, QStringLiteral("ann"));
        QCOMPARE(r.candidate, QStringLiteral("Typed Name"));
        QCOMPARE(r.score, 1);
        QCOMPARE(r.total, 3);
        QCOMPARE(r.percent, 33);
        QCOMPARE(r.timestamp, QStringLiteral("2026-03-01 10:01:05"));
    }

    // Shown order changes, labels do not: a tile keeps the label the
    // explanation cites, scoring compares labels, and the stored result lists
    // the choices as the author wrote them.
    void shuffledChoicesKeepTheirLabels()
    {
        Exam exam;
        exam.title = QStringLiteral("Net");
        exam.shuffleChoices = true;
        Question q(QStringLiteral("single"), QStringLiteral("Q1"));
        for (const QString& label : { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                 QStringLiteral("D"), QStringLiteral("E") })
            q.choices << Choice { label, QStringLiteral("text ") + label, {}, {} };
        q.correct = { QStringLiteral("C") };
        // A true/false question keeps its order even with the switch on, which is checked after
        // the move to it.
        Question trueFalse(QStringLiteral("truefalse"), QStringLiteral("Q2"));
        trueFalse.choices = { Choice { QStringLiteral("A"), QStringLiteral("True"), {}, {} },
            Choice { QStringLiteral("B"), QStringLiteral("False"), {}, {} } };
        trueFalse.correct = { QStringLiteral("B") };
        exam.questions = { q, trueFalse };
        ExamSession session(exam);

        QList<Choice> shown;
        // A shuffle may return the stored order by chance, so new seeds are tried until one
        // differs. Each start replaces the attempt before it, and after 20 seeds without a change
        // the check below fails.
        for (quint32 seed = 0; seed < 20 && (shown.isEmpty() || shown == q.choices); ++seed) {
            QRandomGenerator random(seed);
            session.start(QStringLiteral("Ann"), startTime, random);
            shown = session.currentChoices();
        }
        QVERIFY(shown != q.choices);
        QList<Choice> sorted = shown;
        std::sort(
            sorted.begin(), sorted.end(), [](const Choice& a, const Choice& b) { return a.label < b.label; });
        QCOMPARE(sorted, q.choices); // every label still beside its own text

        // A reset keeps the order, like the question order.
        session.reset(startTime);
        QCOMPARE(session.currentChoices(), shown);
        // Finds choice C wherever it is shown now and taps it by the label beside it. It scores
        // only if the shown label still belongs to the correct text.
        session.toggleChoice(shown.at(shown.indexOf(q.choices.at(2))).label);
        QCOMPARE(session.next(), ExamSession::Move::Moved);
        QCOMPARE(session.currentChoices(), trueFalse.choices);
        session.toggleChoice(QStringLiteral("B"));
        const ResultRecord r = session.result(QStringLiteral("ann"), startTime.addSecs(10));
        QCOMPARE(r.score, 2);
        // The details hold one line per question, so the first section is Q1. Its choices must
        // begin with A and B, however they were shown.
        QVERIFY2(r.details.section(u'\n', 0, 0)
                     .contains(QStringLiteral(
                         R"("choices":[{"label":"A","text":"text A"},{"label":"B","text":"text B"},)")),
            qPrintable(r.details));

        // The switch off: the stored order, whatever the source.
        exam.shuffleChoices = false;
        // The changed switch takes effect with a new attempt, so the running one is ended and
        // started again.
        session.end();
        QRandomGenerator random(3);
        session.start(QStringLiteral("Ann"), startTime, random);
        QCOMPARE(session.currentChoices(), q.choices);
    }

    // The exam the attempt started from may be replaced or cut while it runs
    // (an import, an edit): the attempt keeps its own questions, order,
    // settings and result.
    // Flags are kept per position of the attempt, so they follow the shown
    // order into the stored details and read back; unflagged entries leave
    // the key out, as results stored before it was kept do.
    void flagsReachTheStoredDetails()
    {
        Exam exam = examOf(4);
        exam.shuffleQuestions = true;
        ExamSession session(exam);
        walk(session, {}, { 0, 2 });
        // Each position writes one line of details, in the order shown, so line p belongs to
        // position p.
        const QStringList lines = session.result(QStringLiteral("ann"), startTime).details.split(u'\n');
        QCOMPARE(lines.size(), 4);
        for (qsizetype p = 0; p < lines.size(); ++p) {
            const bool flagged = p == 0 || p == 2;
            QCOMPARE(parseResultDetail(lines.at(p)).flagged, flagged);
            // The raw line is searched as well, because the parser gives false both for a missing
            // key and for a stored false.
            QCOMPARE(lines.at(p).contains(QStringLiteral("\"flagged\"")), flagged);
            // The entry names the question shown at that position.
            QCOMPARE(parseResultDetail(lines.at(p)).question, exam.questions.at(session.order().at(p)).text);
        }
    }

    // Strings and numbers that look true are not converted, and a line that is no JSON at all
    // reads as unflagged instead of failing.
    void flaggedReadsOnlyATrueBoolean_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("true") << QStringLiteral("{\"status\":\"wrong\",\"flagged\":true}") << true;
        QTest::newRow("older record") << QStringLiteral("{\"status\":\"wrong\"}") << false;
        QTest::newRow("false") << QStringLiteral("{\"flagged\":false}") << false;
        QTest::newRow("text") << QStringLiteral("{\"flagged\":\"true\"}") << false;
        QTest::newRow("number") << QStringLiteral("{\"flagged\":1}") << false;
        QTest::newRow("plain line") << QStringLiteral("flagged") << false;
    }
    void flaggedReadsOnlyATrueBoolean()
    {
        QFETCH(QString, line);
        QFETCH(bool, flagged);
        QCOMPARE(parseResultDetail(line).flagged, flagged);
    }

    void theAttemptKeepsTheExamItStartedWith()
    {
        Exam exam = examOf(3);
        exam.timeLimitMinutes = 30;
        // The session keeps access to this exam object and reads it again at each start, so the
        // object has to outlive the session.
        ExamSession session(exam);
        QRandomGenerator random(1);
        session.start(QStringLiteral("Ann"), startTime, random);
        session.toggleChoice(QStringLiteral("A"));

        // Replaces the exam with a shorter one in the middle of the attempt. If the session still
        // read it, positions 1 and 2 would lie past its only question.
        exam = examOf(1);
        exam.title = QStringLiteral("Other");
        exam.timeLimitMinutes = 1;
        QCOMPARE(session.next(), ExamSession::Move::Moved);
        QCOMPARE(session.next(), ExamSession::Move::Moved);
        QCOMPARE(session.currentQuestion().text, QStringLiteral("Q3"));
        session.toggleChoice(QStringLiteral("A"));
        QCOMPARE(session.previous(), ExamSession::Move::Moved);
        // The limit of 30 minutes still holds, leaving 28:00 after 120 seconds; under the new
        // limit of one minute the attempt would have timed out.
        QCOMPARE(session.tick(startTime.addSecs(120))->text, QStringLiteral("28:00"));
        const ResultRecord r = session.result(QStringLiteral("ann"), startTime.addSecs(130));
        QCOMPARE(r.examTitle, QStringLiteral("Net"));
        QCOMPARE(r.total, 3);
        // Q1 and Q3 were answered correctly and Q2 was passed over, so two of the three original
        // questions score.
        QCOMPARE(r.score, 2);

        // The next attempt takes the exam as it is then.
        session.end();
        // A new start reads the replaced exam, which has one question and the other title.
        session.start(QStringLiteral("Ann"), startTime, random);
        QCOMPARE(session.count(), 1);
        QCOMPARE(session.exam().title, QStringLiteral("Other"));
    }

    void picturesAndAnswerLine()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.png"));
        // The file holds a 3 x 3 picture and the embedded data a 5 x 5 one, so the bytes returned
        // show which source was used.
        const QByteArray fileBytes = png(QSize(3, 3));
        {
            // The inner scope closes the file and writes out its buffer before the functions under
            // test read it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fileBytes);
        }
        const QByteArray embedded = png(QSize(5, 5));
        const QByteArray embeddedText = "data:image/png;base64," + embedded.toBase64();
        Question q(QStringLiteral("single"), QStringLiteral("Q"));
        q.imageData = embeddedText;
        q.imagePath = file;
        q.answerImageData = embeddedText;
        q.answerImagePath = file;
        // The question shows the embedded picture first, the answer the file.
        QCOMPARE(questionImageBytes(q), embedded);
        QCOMPARE(answerImageBytes(q), fileBytes);
        // From here each preferred source is taken away in turn. The other one must step in, and
        // with both gone the result is empty.
        q.imageData.clear();
        QCOMPARE(questionImageBytes(q), fileBytes);
        // A path that leads to no file is treated like no path at all, so the answer falls back to
        // the embedded picture.
        q.answerImagePath = dir.filePath(QStringLiteral("missing.png"));
        QCOMPARE(answerImageBytes(q), embedded);
        q.imagePath = q.answerImagePath;
        QVERIFY(!questionImageBytes(q));

        // The labels are shown as stored, so the lower-case c stays as it is here, although
        // scoring ignores case.
        q.correct = { QStringLiteral("A"), QStringLiteral("c") };
        QCOMPARE(answerText(q), QStringLiteral("Correct: A, c"));
        q.explanation = QStringLiteral("Because.");
        QCOMPARE(answerText(q), QStringLiteral("Correct: A, c  •  Because."));
        Question drag(QStringLiteral("dragdrop"), QStringLiteral("Match"));
        // A matching question is answered by its pairs, so the text lists the mapping in stored
        // order and needs no correct labels.
        drag.mapping = { { QStringLiteral("S1"), QStringLiteral("T2") },
            { QStringLiteral("S2"), QStringLiteral("T1") } };
        QCOMPARE(answerText(drag), QStringLiteral("Correct mapping: S1 → T2, S2 → T1"));
    }

    void chooseHintCountsTheCorrectLabels_data()
    {
        QTest::addColumn<QString>("qtype");
        QTest::addColumn<QStringList>("correct");
        QTest::addColumn<QString>("hint"); // empty: none shown
        QTest::newRow("multiple, two")
            << "multiple" << QStringList { QStringLiteral("A"), QStringLiteral("C") } << "Choose 2";
        QTest::newRow("multiple, one") << "multiple" << QStringList { QStringLiteral("B") } << "Choose 1";
        // Counted as scoring counts: blanks, case and repeats do not add.
        QTest::newRow("multiple, as scored") << "multiple"
                                             << QStringList { QStringLiteral(" b"), QStringLiteral("a"),
                                                    QStringLiteral("A"), QStringLiteral(" ") }
                                             << "Choose 2";
        // Nothing can be chosen correctly here, so no hint is given instead of "Choose 0".
        QTest::newRow("multiple, none correct") << "multiple" << QStringList() << QString();
        // These kinds take one answer, so they have no hint even though a correct label is set.
        QTest::newRow("single") << "single" << QStringList { QStringLiteral("A") } << QString();
        QTest::newRow("true/false") << "truefalse" << QStringList { QStringLiteral("A") } << QString();
    }
    void chooseHintCountsTheCorrectLabels()
    {
        QFETCH(QString, qtype);
        QFETCH(QStringList, correct);
        QFETCH(QString, hint);
        Question q(qtype, QStringLiteral("Q"));
        q.correct = correct;
        // A missing hint turns into an empty string here, to match the rows that expect none.
        QCOMPARE(chooseHint(q).value_or(QString()), hint);
    }

    // An invalid size stands for a refusal, and such a row names a part of the warning that has to
    // be logged with it. Accepted pictures leave that part empty.
    void decodesOnlyAcceptedPicturesOfSaneSize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("logged"); // how the refusal is logged
        QTest::newRow("small png") << png(QSize(100, 50)) << QSize(100, 50) << QString();
        // A few kilobytes that would need 100 MB once decoded.
        QTest::newRow("5000 x 5000 png")
            << png(QSize(5000, 5000)) << QSize() << QStringLiteral("declares 5000 x 5000 pixels");
        QByteArray truncated = png(QSize(40, 40));
        // The PNG signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes still declare a
        // size of 40 x 40 but hold no pixel data. The refusal has to come from decoding, not from
        // the size check.
        truncated.truncate(40);
        QTest::newRow("truncated png") << truncated << QSize() << QStringLiteral("png");
        QTest::newRow("not a picture") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>") << QSize()
                                       << QStringLiteral("not a bmp, gif, jpeg or png picture");
        // Content that names one format is never handed to another handler.
        QTest::newRow("jpeg signature, png body")
            << (QByteArray("\xFF\xD8\xFF", 3) + png(QSize(10, 10))) << QSize() << QStringLiteral("jpeg");
        QTest::newRow("progressive jpeg, most scans")
            << jpegWithScans(images::maxJpegScans) << QSize(16, 16) << QString();
        // Thousands of empty scans in a megabyte took a minute to decode.
        QTest::newRow("progressive jpeg, one scan too many")
            << jpegWithScans(images::maxJpegScans + 1) << QSize() << QStringLiteral("scans");
    }
    void decodesOnlyAcceptedPicturesOfSaneSize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QString, logged);
        // The expected warning must be registered before the decoding starts. The test then also
        // fails if the picture is refused without that message.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(
                    QStringLiteral("^picture refused: .*") + QRegularExpression::escape(logged)));
        // A refused picture comes back as a null image, whose size is 0 x 0, while the default
        // QSize of the table is -1 x -1 and has to be translated.
        QCOMPARE(images::decodePicture(bytes).size(), size.isValid() ? size : QSize(0, 0));
    }

    // The expected values follow from a canvas of 1600 x 900: the scale is the smaller of width /
    // 1600 and height / 900. The frame is 1600 times the scale wide, centred across, and takes the
    // full height of the space.
    void layoutScalesTheDesignCanvas_data()
    {
        QTest::addColumn<QSize>("space");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("1280x720") << QSize(1280, 720) << 0.8 << true << QRect(0, 0, 1280, 720);
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 2.4 << false << QRect(0, 0, 3840, 2160);
        // The height alone would allow 1200 / 900 = 1.33, but the width holds the scale at 1.0.
        // The spare height goes to the frame instead of staying empty.
        QTest::newRow("tall: as tall as the space")
            << QSize(1600, 1200) << 1.0 << false << QRect(0, 0, 1600, 1200);
        QTest::newRow("1280x800: no band below") << QSize(1280, 800) << 0.8 << true << QRect(0, 0, 1280, 800);
        // At scale 1.0 the frame is 1600 wide, and the remaining 400 are split into 200 on each
        // side.
        QTest::newRow("wide: centred") << QSize(2000, 900) << 1.0 << false << QRect(200, 0, 1600, 900);
        // 1600 x 859 / 900 is about 1527.1, so the frame is 1527 wide and half of the remaining 73
        // is cut to 36. Writing 859.0 keeps the expected scale from becoming 0 by integer
        // division.
        QTest::newRow("859 high") << QSize(1600, 859) << 859.0 / 900 << true << QRect(36, 0, 1527, 859);
        // With no space given yet the screen passed below is used instead: 1920 / 1600 = 1.2.
        QTest::newRow("unbounded: the screen") << QSize(0, 0) << 1.2 << false << QRect(0, 0, 1920, 1080);
    }
    void layoutScalesTheDesignCanvas()
    {
        QFETCH(QSize, space);
        QFETCH(qreal, scale);
        QFETCH(bool, compact);
        QFETCH(QRect, frame);
        const ExamLayout layout = ExamLayout::forSpace(space, QSize(1920, 1080));
        // QCOMPARE allows a tiny relative difference between floating-point values, so the scale
        // need not match to the last bit; the frame has to match exactly.
        QCOMPARE(layout.scale, scale);
        QCOMPARE(layout.compact, compact);
        QCOMPARE(layout.frame, frame);
    }
};

QTEST_MAIN(TstExamSession)
#include "tst_examsession.moc"
