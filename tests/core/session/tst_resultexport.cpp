/*
 * Checks the CSV export of stored results byte for byte, first for single fields and rows, then
 * for two whole documents: one row per attempt, and one row per answered question. The records
 * come from two builders: one runs an exam through the real scoring, the other reads an older,
 * sparser record from JSON. Both documents are made from the same pair of records, so a change to
 * a builder alters the expected bytes of both. The details text holds one entry per line, and the
 * answers document depends on that.
 */
#include "core/session/ResultExport.h"
#include "core/session/Scoring.h"

#include <QTest>

using namespace quizmoor;
using namespace quizmoor::resultexport;

namespace {

Choice choice(const QString& label, const QString& text)
{
    return Choice { label, text, {}, {} };
}

// An attempt as the exam view scores it, with awkward texts, plus two
// lines no attempt writes: one that is not JSON and one that is no object.
ResultRecord scoredAttempt()
{
    Exam exam;
    exam.title = QStringLiteral("Net, \"Basics\"");
    // One right answer of three gives 33 percent, just above this mark, so the attempts row
    // expects "true" even though two questions are wrong.
    exam.passingScorePercent = 30;
    Question multiple(QStringLiteral("multiple"), QStringLiteral("Pick two,\nplease"));
    multiple.choices = { choice(QStringLiteral("A"), QStringLiteral("Hub")),
        choice(QStringLiteral("B"), QStringLiteral("Switch")),
        choice(QStringLiteral("C"), QStringLiteral("Router")) };
    // Given as C, B on purpose: the exported cell reads B;C, so the order of this list does not
    // reach the output.
    multiple.correct = { QStringLiteral("C"), QStringLiteral("B") };
    multiple.tags = { QStringLiteral("layer 2") };
    Question dragDrop(QStringLiteral("dragdrop"), QStringLiteral("Place them"));
    dragDrop.mapping
        = { { QStringLiteral("S1"), QStringLiteral("T2") }, { QStringLiteral("S2"), QStringLiteral("T1") } };
    Question trueFalse(QStringLiteral("truefalse"), QStringLiteral("Ça va?"));
    trueFalse.choices = { choice(QStringLiteral("A"), QStringLiteral("True")),
        choice(QStringLiteral("B"), QStringLiteral("False")) };
    trueFalse.correct = { QStringLiteral("A") };
    exam.questions = { multiple, dragDrop, trueFalse };

    SessionAnswers answers;
    // Toggled C first and then A, while the exported cell reads A;C. The correct pair is B and C,
    // so the question is wrong.
    answers.toggleChoice(0, multiple, QStringLiteral("C"));
    answers.toggleChoice(0, multiple, QStringLiteral("A"));
    // Lower case and a trailing blank must come out as S2=T1;S1=T1, with the pairs in the order
    // given here. Two sources may share a target; S1 belongs on T2, which makes the answer wrong.
    answers.setMapping(1,
        { { QStringLiteral("s2"), QStringLiteral("t1") }, { QStringLiteral("s1 "), QStringLiteral("t1") } });
    answers.toggleChoice(2, trueFalse, QStringLiteral("A"));
    ResultRecord r = buildResult(
        exam, { 0, 1, 2 }, answers, QStringLiteral("ann"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // The candidate and the duration are set after scoring, since buildResult is given neither.
    r.candidate = QStringLiteral("Zoë \"Z\" Smith");
    r.durationSeconds = 95;
    // Adds three lines to the scored entries. The blank one yields no row; the text and the JSON
    // array each yield an "unreadable" row that keeps only the time, candidate and exam.
    r.details += QStringLiteral("\nnot json, at all\n  \n[1]");
    return r;
}

// Stored before the candidate, the duration and JSON entries were kept.
ResultRecord olderRecord()
{
    // The missing candidate and duration must export as empty cells, not as 0 or a placeholder. In
    // the second detail line "selected" is a string instead of a list, so its cell stays empty
    // while the status is copied as written.
    return ResultRecord::fromJson(
        ordered_json { { "username", "bob" }, { "exam_title", "Old\r\nExam" }, { "score", 1 }, { "total", 1 },
            { "percent", 100 }, { "passed", true }, { "timestamp", "2023-01-01 08:00:00" },
            { "details", "Question 1: correct\n{\"status\": \"Correct\", \"selected\": \"A\"}" } });
}

} // namespace

class TstResultExport : public QObject {
    Q_OBJECT

private slots:
    void fieldsAreQuotedOnlyWhenNeeded_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << QStringLiteral("plain") << QStringLiteral("plain");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        // Each inner quote is doubled and the field is then wrapped, so say "hi" gains two quotes
        // inside and two outside.
        QTest::newRow("quotes") << QStringLiteral("say \"hi\"") << QStringLiteral("\"say \"\"hi\"\"\"");
        // One quote becomes two, plus the enclosing pair: four in all.
        QTest::newRow("only a quote") << QStringLiteral("\"") << QStringLiteral("\"\"\"\"");
        QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("\"a\nb\"");
        QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("\"a\rb\"");
        QTest::newRow("CRLF") << QStringLiteral("a\r\n") << QStringLiteral("\"a\r\n\"");
        // Python's csv module quotes none of these either.
        QTest::newRow("spaces, semicolons, tabs") << QStringLiteral(" a;b\t") << QStringLiteral(" a;b\t");
        QTest::newRow("non-ASCII") << QStringLiteral("Zoë → 日本") << QStringLiteral("Zoë → 日本");
    }
    void fieldsAreQuotedOnlyWhenNeeded()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        QCOMPARE(csvField(value), field);
        // Rows end in CR LF on every platform, the last row included. Using the value twice shows
        // that the comma between fields stays outside the quotes.
        QCOMPARE(csvRow({ value, value }), field + u',' + field + QStringLiteral("\r\n"));
    }

    void documents_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QList<ResultRecord>>("records");
        QTest::addColumn<QByteArray>("expected");
        const QList<ResultRecord> both { scoredAttempt(), olderRecord() };
        // The header row is written even when there are no records, so the result is never an
        // empty file.
        QTest::newRow("attempts, none") << false << QList<ResultRecord>()
                                        << QByteArray("timestamp,candidate,username,exam_title,score,total,"
                                                      "percent,passed,duration_seconds\r\n");
        QTest::newRow("attempts") << false << both
                                  << QByteArray("timestamp,candidate,username,exam_title,score,total,"
                                                "percent,passed,duration_seconds\r\n"
                                                "2024-03-05 14:07:09,\"Zo\xC3\xAB \"\"Z\"\" Smith\",ann,"
                                                "\"Net, \"\"Basics\"\"\",1,3,33,true,95\r\n"
                                                "2023-01-01 08:00:00,,bob,\"Old\r\nExam\",1,1,100,true,\r\n");
        QTest::newRow("answers, none")
            << true << QList<ResultRecord>()
            << QByteArray("timestamp,candidate,exam_title,number,type,status,question,selected,correct\r\n");
        // Choice labels and mappings in the entry's order; a line that is
        // no JSON object keeps only who and what; a sparse object reads
        // what it has.
        const QByteArray who = "2024-03-05 14:07:09,\"Zo\xC3\xAB \"\"Z\"\" Smith\",\"Net, \"\"Basics\"\"\",";
        // The literal for "Ça va?" is split after \x87 because a hex escape takes every hex digit
        // that follows, and the "a" would be read as part of it. Question numbers in the rows
        // start at 1 although the order passed to scoring starts at 0.
        QTest::newRow("answers") << true << both
                                 << QByteArray("timestamp,candidate,exam_title,number,type,status,question,"
                                               "selected,correct\r\n"
                                        + who + "1,multiple,wrong,\"Pick two,\nplease\",A;C,B;C\r\n" + who
                                        + "2,dragdrop,wrong,Place them,S2=T1;S1=T1,S1=T2;S2=T1\r\n" + who
                                        + "3,truefalse,correct,\xC3\x87"
                                          "a va?,A,A\r\n"
                                        + who + ",,unreadable,,,\r\n" + who
                                        + ",,unreadable,,,\r\n"
                                          "2023-01-01 08:00:00,,\"Old\r\nExam\",,,unreadable,,,\r\n"
                                          "2023-01-01 08:00:00,,\"Old\r\nExam\",,,Correct,,,\r\n");
    }
    void documents()
    {
        QFETCH(bool, answers);
        QFETCH(QList<ResultRecord>, records);
        QFETCH(QByteArray, expected);
        const QByteArray csv = answers ? answersCsv(records) : attemptsCsv(records);
        QCOMPARE(csv, expected);
    }
};

// Creates a QCoreApplication but no GUI, which is enough for building byte arrays.
QTEST_GUILESS_MAIN(TstResultExport)
#include "tst_resultexport.moc"
