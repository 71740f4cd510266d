/*
 * Checks how a stored result is read back, filtered for review and turned into a retake. Detail
 * lines built as JSON go through parseResultDetails(); the parsed entries then go either to
 * reviewPositions() or to selectRetake(), which looks them up in a small fixed exam. The retake
 * tests lean on the order of that exam's questions, because a selection is a list of positions in
 * it. The copied exam and the message about missing questions are checked apart from the parsing.
 */
#include "core/session/ResultReview.h"

#include <QTest>

using namespace quizmoor;

// Lets the enum pass through QTest's data columns, which hold their values as QVariant. The macro
// has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ReviewFilter)

namespace {

// One stored detail line, in the shape an attempt writes.
QString entry(const QString& question, const QStringList& choiceTexts, bool correct = false,
    bool flagged = false, const QString& type = QStringLiteral("single"))
{
    ordered_json e = ordered_json::object();
    // The number is 1 in every entry, even when a test joins several, so the expected positions
    // cannot come from it.
    e["number"] = 1;
    e["type"] = type.toStdString();
    e["status"] = correct ? "correct" : "wrong";
    e["question"] = question.toStdString();
    ordered_json choices = ordered_json::array();
    // Labels run from A in list order, as in question() below, so equal texts at equal places give
    // equal choices on both sides.
    for (qsizetype i = 0; i < choiceTexts.size(); ++i)
        choices.push_back(
            { { "label", std::string(1, char('A' + i)) }, { "text", choiceTexts.at(i).toStdString() } });
    e["choices"] = choices;
    // The key is written for flagged entries only; the reader has to take its absence as not
    // flagged.
    if (flagged)
        e["flagged"] = true;
    // dump() without an indent gives a single line and escapes newlines inside strings. That is
    // what lets the tests join entries with a newline, even one whose question text ends in a
    // newline.
    return QString::fromStdString(e.dump());
}

Question question(
    const QString& text, const QStringList& choiceTexts, const QString& type = QStringLiteral("single"))
{
    Question q(type, text);
    for (qsizetype i = 0; i < choiceTexts.size(); ++i)
        q.choices << Choice { QString(QChar(char16_t(u'A' + i))), choiceTexts.at(i), {}, {} };
    return q;
}

// Two questions share a text and differ in their choices.
Exam fixture()
{
    Exam exam;
    exam.title = QStringLiteral("Net");
    // The expected lists below use these positions: 0 is the capital, 1 Red/Blue, 2 Cat/Dog, 3 the
    // sum and 4 the drag and drop question. Adding or moving a question shifts them.
    exam.questions = { question(QStringLiteral("Capital of France?"),
                           { QStringLiteral("Paris"), QStringLiteral("Lyon") }),
        question(QStringLiteral("Pick one"), { QStringLiteral("Red"), QStringLiteral("Blue") }),
        question(QStringLiteral("Pick one"), { QStringLiteral("Cat"), QStringLiteral("Dog") }),
        question(QStringLiteral("2+2?"), { QStringLiteral("4"), QStringLiteral("5") }),
        question(QStringLiteral("Place them"), {}, QStringLiteral("dragdrop")) };
    return exam;
}

} // namespace

class TstResultReview : public QObject {
    Q_OBJECT

private slots:
    void filterKeepsPositions_data()
    {
        QTest::addColumn<ReviewFilter>("filter");
        QTest::addColumn<QList<qsizetype>>("positions");
        QTest::newRow("all, plain line too") << ReviewFilter::All << QList<qsizetype> { 0, 1, 2, 3, 4 };
        // The fifth line says "wrong" in its text, but it is no JSON entry and has no status to
        // filter on.
        QTest::newRow("wrong, never a plain line") << ReviewFilter::Wrong << QList<qsizetype> { 1, 2 };
        // Position 2 is wrong and position 3 is right; the flag alone decides.
        QTest::newRow("flagged, right or wrong") << ReviewFilter::Flagged << QList<qsizetype> { 2, 3 };
    }
    void filterKeepsPositions()
    {
        QFETCH(ReviewFilter, filter);
        QFETCH(QList<qsizetype>, positions);
        // Six lines go in, the fourth of them blank. Positions count parsed entries and not raw
        // lines, so q4 is at 3 and the plain line at 4.
        const QString details = QStringList { entry(QStringLiteral("q1"), {}, true),
            entry(QStringLiteral("q2"), {}, false), entry(QStringLiteral("q3"), {}, false, true),
            QString(), // blank lines are no entries
            entry(QStringLiteral("q4"), {}, true, true), QStringLiteral("Question 5 - wrong") }
                                    .join(u'\n');
        const QList<ResultDetail> parsed = parseResultDetails(details);
        QCOMPARE(parsed.size(), 5);
        QCOMPARE(reviewPositions(parsed, filter), positions);
    }

    void retakeFindsQuestionsByTextThenChoices_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<qsizetype>>("questions");
        // Counts the entries that ask for a question, also those that find none, so it can exceed
        // the number of questions found.
        QTest::addColumn<qsizetype>("wanted");
        const QString pick = QStringLiteral("Pick one");
        QTest::newRow("by text") << QStringList { entry(QStringLiteral("Capital of France?"), {}) }
                                 << QList<qsizetype> { 0 } << qsizetype(1);
        QTest::newRow("ends trimmed") << QStringList { entry(QStringLiteral("  Capital of France?\n"), {}) }
                                      << QList<qsizetype> { 0 } << qsizetype(1);
        // Position 1 has the same text and comes first, so a match by text alone would give 1
        // here.
        QTest::newRow("shared text, the choices decide")
            << QStringList { entry(pick, { QStringLiteral("Cat"), QStringLiteral("Dog") }) }
            << QList<qsizetype> { 2 } << qsizetype(1);
        QTest::newRow("shared text, no choices match: the first")
            << QStringList { entry(pick, { QStringLiteral("Fish") }) } << QList<qsizetype> { 1 }
            << qsizetype(1);
        QTest::newRow("both of a shared text, in the result's order")
            << QStringList { entry(pick, { QStringLiteral("Cat"), QStringLiteral("Dog") }),
                   entry(pick, { QStringLiteral("Red"), QStringLiteral("Blue") }) }
            << QList<qsizetype> { 2, 1 } << qsizetype(2);
        // The second entry finds position 3 already used and gets nothing, yet it still counts as
        // wanted.
        QTest::newRow("one question is never taken twice")
            << QStringList { entry(QStringLiteral("2+2?"), {}), entry(QStringLiteral("2+2?"), {}) }
            << QList<qsizetype> { 3 } << qsizetype(2);
        QTest::newRow("some missing")
            << QStringList { entry(QStringLiteral("Gone?"), {}), entry(QStringLiteral("2+2?"), {}) }
            << QList<qsizetype> { 3 } << qsizetype(2);
        QTest::newRow("case counts") << QStringList { entry(QStringLiteral("capital of france?"), {}) }
                                     << QList<qsizetype> {} << qsizetype(1);
        QTest::newRow("drag and drop") << QStringList {
            entry(QStringLiteral("Place them"), {}, false, false, QStringLiteral("dragdrop"))
        } << QList<qsizetype> { 4 } << qsizetype(1);
        // The text equals a question's, but a line that is not JSON raises neither the selection
        // nor the wanted count.
        QTest::newRow("a plain line asks for nothing")
            << QStringList { QStringLiteral("Capital of France?") } << QList<qsizetype> {} << qsizetype(0);
    }
    void retakeFindsQuestionsByTextThenChoices()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<qsizetype>, questions);
        QFETCH(qsizetype, wanted);
        const RetakeSelection selection
            = selectRetake(fixture(), parseResultDetails(lines.join(u'\n')), ReviewFilter::All);
        QCOMPARE(selection.questions, questions);
        QCOMPARE(selection.wanted, wanted);
    }

    // The filter picks the entries before they are matched.
    void retakeTakesOnlyTheFilteredEntries()
    {
        // The entries are right and flagged, wrong, and wrong and flagged. Wrong keeps the last
        // two: the sum is found at 3 and "Gone?" is missing. Flagged keeps the first and last: the
        // capital is found at 0, again out of two wanted.
        const QList<ResultDetail> details
            = parseResultDetails(QStringList { entry(QStringLiteral("Capital of France?"), {}, true, true),
                entry(QStringLiteral("2+2?"), {}, false), entry(QStringLiteral("Gone?"), {}, false, true) }
                                     .join(u'\n'));
        const RetakeSelection wrong = selectRetake(fixture(), details, ReviewFilter::Wrong);
        QCOMPARE(wrong.questions, (QList<qsizetype> { 3 }));
        QCOMPARE(wrong.missing(), 1);
        const RetakeSelection flagged = selectRetake(fixture(), details, ReviewFilter::Flagged);
        QCOMPARE(flagged.questions, (QList<qsizetype> { 0 }));
        QCOMPARE(flagged.wanted, 2);
    }

    void retakeExamIsAnOrdinaryExam()
    {
        Exam exam = fixture();
        // The retake holds just two questions, so a range of 4-5 carried over from the source exam
        // would not fit it. The other settings have to survive the copy.
        exam.questionRange = QStringLiteral("4-5");
        exam.shuffleChoices = true;
        exam.timeLimitMinutes = 30;
        exam.passingScorePercent = 80;
        const Exam retake = retakeExam(exam, { 3, 0 });
        QCOMPARE(retake.title, QStringLiteral("Net (retake)"));
        QVERIFY(retake.questionRange.isEmpty());
        // The positions were given as 3, 0, so the retake must follow that order and not the
        // exam's. The outer parentheses keep the macro from splitting its arguments at the commas
        // within the braces.
        QCOMPARE(retake.questions, (QList<Question> { exam.questions.at(3), exam.questions.at(0) }));
        QVERIFY(retake.shuffleChoices);
        QCOMPARE(retake.timeLimitMinutes, 30);
        QCOMPARE(retake.passingScorePercent, 80);
    }

    void retakeMessageSaysWhatIsMissing_data()
    {
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QString>("message");
        QTest::newRow("all found") << 3 << 3 << QString();
        QTest::newRow("none found")
            << 0 << 2
            << QStringLiteral("None of these questions is in the loaded exam. Import the exam first.");
        QTest::newRow("some missing")
            << 3 << 5
            << QStringLiteral("2 of the 5 questions are not in the loaded exam; the retake has the other 3.");
        // One missing and one left take the singular in both halves of the sentence: "is not" and
        // "the other one".
        QTest::newRow("one missing, one left")
            << 1 << 2
            << QStringLiteral(
                   "1 of the 2 questions is not in the loaded exam; the retake has the other one.");
    }
    void retakeMessageSaysWhatIsMissing()
    {
        QFETCH(int, found);
        QFETCH(int, wanted);
        QFETCH(QString, message);
        RetakeSelection selection;
        selection.wanted = wanted;
        // The positions are mere filler; the expected texts depend on how many there are against
        // the wanted count.
        for (int i = 0; i < found; ++i)
            selection.questions << i;
        // The message is optional. When there is none it is compared as an empty string, which the
        // "all found" row expects.
        QCOMPARE(retakeMessage(selection).value_or(QString()), message);
    }
};

// Runs with a QCoreApplication and no GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstResultReview)
#include "tst_resultreview.moc"
