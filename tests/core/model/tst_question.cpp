/*
 * Pins down the defaults of a new Exam and Question, the rules and rule order of
 * Question::validate, and how the qtype text behaves in the kind predicates and in a trip through
 * ExamFile. The larger tests are table-driven: Qt Test calls the slot ending in _data first, then
 * runs the slot of the same base name once for each row, with QFETCH picking columns by name. Rows
 * build their questions from plain label lists, which choices() turns into Choice objects. No
 * state passes from one row to the next.
 */
#include "core/model/Exam.h"
#include "core/model/ExamFile.h"

#include <QTest>

using namespace quizmoor;

namespace {

// Makes one Choice per label, in the given order, so "A" gets the text "Text A". Labels keep their
// case, which the row with label "b" depends on, and an empty list gives no choices.
QList<Choice> choices(const QStringList& labels)
{
    QList<Choice> result;
    for (const QString& label : labels)
        result << Choice { label, QStringLiteral("Text ") + label, QString(), QByteArray() };
    return result;
}

// Rows rely on what is in here and what is not: "E" and "Z" must stay absent to count as unknown
// answers, while "C" must be present for the true/false row that refuses it.
const QStringList abcd { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") };

} // namespace

class TstQuestion : public QObject {
    Q_OBJECT

private slots:
    void newExamHasDefaults()
    {
        const Exam exam;
        QCOMPARE(exam.title, QStringLiteral("Untitled Exam"));
        QVERIFY(exam.description.isEmpty());
        QCOMPARE(exam.timeLimitMinutes, 0);
        QCOMPARE(exam.passingScorePercent, 70);
        QVERIFY(exam.questionRange.isEmpty());
        QVERIFY(!exam.shuffleQuestions && !exam.shuffleChoices && !exam.randomQuestions);
        QVERIFY(exam.questions.isEmpty());

        // With only a type and a text given, the number is absent rather than 0.
        const Question q(QStringLiteral("single"), QStringLiteral("Q"));
        QVERIFY(!q.qnum.has_value());
        QVERIFY(q.choices.isEmpty() && q.correct.isEmpty() && q.sources.isEmpty() && q.mapping.isEmpty());
    }

    void validate_data()
    {
        // Values streamed into a row are matched to these columns by position, so their order and
        // types must agree with each row below, and the names with the QFETCH calls in validate().
        QTest::addColumn<QString>("qtype");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("correct");
        QTest::addColumn<QString>("message"); // empty: valid

        const QString textEmpty = QStringLiteral("Question text empty");
        const QString noChoices = QStringLiteral("No choices");
        const QString notInChoices = QStringLiteral("Correct answer not in choices");
        const QString singleOne = QStringLiteral("Single must have one correct answer");
        const QString multipleOne = QStringLiteral("Multiple must have at least one correct answer");
        const QString tfInvalid = QStringLiteral("True/False answer invalid");
        const QString q = QStringLiteral("What?");
        const QStringList none;
        const QStringList a { QStringLiteral("A") };

        QTest::newRow("valid single") << QStringLiteral("single") << q << abcd << a << QString();
        // The choices and the answer are valid here, so only the text rule can produce the
        // message.
        QTest::newRow("only spaces, any type")
            << QStringLiteral("single") << QStringLiteral(" \t ") << abcd << a << textEmpty;
        // QString::trimmed() does not remove U+FEFF, so trimming alone would leave this text
        // non-empty. The dragdrop type has no need of choices or answers, which leaves the text as
        // the only cause.
        QTest::newRow("only a byte order mark")
            << QStringLiteral("dragdrop") << QStringLiteral("\uFEFF") << none << none << textEmpty;
        // Empty text, no choices and no answer break several rules at once; the text message must
        // win.
        QTest::newRow("text rule comes first")
            << QStringLiteral("single") << QString() << none << none << textEmpty;
        // Answer "A" is also missing from the empty choices, so this row fixes that the check for
        // choices runs before the check of answers.
        QTest::newRow("single without choices") << QStringLiteral("single") << q << none << a << noChoices;
        QTest::newRow("multiple without choices")
            << QStringLiteral("multiple") << q << none << a << noChoices;
        // Label "b" must match answer "B", so the label side is folded; the next row does the same
        // for the answer side with "b" against "B".
        QTest::newRow("labels compared in upper case")
            << QStringLiteral("single") << q << QStringList { QStringLiteral("A"), QStringLiteral("b") }
            << QStringList { QStringLiteral("B") } << QString();
        QTest::newRow("lower-case answer")
            << QStringLiteral("single") << q << abcd << QStringList { QStringLiteral("b") } << QString();
        QTest::newRow("unknown answer before count rule")
            << QStringLiteral("multiple") << q << abcd
            << QStringList { QStringLiteral("A"), QStringLiteral("E") } << notInChoices;
        // Two answers also break the rule of one answer for a single question. Getting the message
        // about "Z" shows that membership is checked before the count.
        QTest::newRow("unknown answer in single")
            << QStringLiteral("single") << q << abcd
            << QStringList { QStringLiteral("A"), QStringLiteral("Z") } << notInChoices;
        QTest::newRow("single with two answers")
            << QStringLiteral("single") << q << abcd
            << QStringList { QStringLiteral("A"), QStringLiteral("B") } << singleOne;
        // An empty answer list has no unknown label in it, so it passes the membership check and
        // fails on the count.
        QTest::newRow("single with no answer") << QStringLiteral("single") << q << abcd << none << singleOne;
        QTest::newRow("multiple with no answer")
            << QStringLiteral("multiple") << q << abcd << none << multipleOne;
        QTest::newRow("valid multiple")
            << QStringLiteral("multiple") << q << abcd
            << QStringList { QStringLiteral("a"), QStringLiteral("C") } << QString();
        // Case is not folded for true/false: "a" is refused here, though a single or multiple
        // question takes it.
        QTest::newRow("true/false lower case")
            << QStringLiteral("truefalse") << q << none << QStringList { QStringLiteral("a") } << tfInvalid;
        QTest::newRow("true/false without choices")
            << QStringLiteral("truefalse") << q << none << QStringList { QStringLiteral("B") } << QString();
        QTest::newRow("true/false two answers")
            << QStringLiteral("truefalse") << q << none
            << QStringList { QStringLiteral("A"), QStringLiteral("B") } << tfInvalid;
        QTest::newRow("true/false no answer")
            << QStringLiteral("truefalse") << q << none << none << tfInvalid;
        // "C" is among the choices and is still refused, so a true/false answer is not judged by
        // the choice list.
        QTest::newRow("true/false other label")
            << QStringLiteral("truefalse") << q << abcd << QStringList { QStringLiteral("C") } << tfInvalid;
        QTest::newRow("drag and drop without boxes")
            << QStringLiteral("dragdrop") << q << none << none << QString();
        // Were the type compared without case, this question would fail with "No choices".
        QTest::newRow("capital Single is no choice type")
            << QStringLiteral("Single") << q << none << none << QString();
        // For a type that is not known only the text is checked, so an answer with no matching
        // choice passes.
        QTest::newRow("unknown type")
            << QStringLiteral("essay") << q << none << QStringList { QStringLiteral("X") } << QString();
    }
    // Runs one row and also checks that validating leaves the question as it was, so folding
    // labels or answers to upper case must not be stored back.
    void validate()
    {
        QFETCH(QString, qtype);
        QFETCH(QString, text);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, correct);
        QFETCH(QString, message);

        Question question(qtype, text);
        question.choices = choices(labels);
        question.correct = correct;
        const Question before = question;
        const std::optional<QString> result = question.validate();
        QCOMPARE(result.value_or(QString()), message);
        // value_or() turns both "no message" and "an empty message" into an empty string. This
        // line tells them apart: a valid question must give no value at all.
        QCOMPARE(result.has_value(), !message.isEmpty());
        QVERIFY(question == before);
    }

    // The kind is the text as written: predicates compare it exactly, and a
    // kind this program does not know is written back unchanged.
    void kindsCompareExactlyAndSurviveTheFile_data()
    {
        QTest::addColumn<QString>("qtype");
        QTest::addColumn<QString>("kinds"); // the predicates that hold: s, m, t, d, c(hoice)

        // A letter missing from the string is checked too, since each predicate is compared with
        // whether its letter occurs. "sc" thus demands that isMultiple, isTrueFalse and isDragDrop
        // are false.
        QTest::newRow("single") << QStringLiteral("single") << QStringLiteral("sc");
        QTest::newRow("multiple") << QStringLiteral("multiple") << QStringLiteral("mc");
        // True/false does not count as a choice kind, hence no "c".
        QTest::newRow("truefalse") << QStringLiteral("truefalse") << QStringLiteral("t");
        QTest::newRow("dragdrop") << QStringLiteral("dragdrop") << QStringLiteral("d");
        QTest::newRow("capital Single") << QStringLiteral("Single") << QString();
        QTest::newRow("padded dragdrop") << QStringLiteral(" dragdrop") << QString();
        QTest::newRow("unknown") << QStringLiteral("essay") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void kindsCompareExactlyAndSurviveTheFile()
    {
        QFETCH(QString, qtype);
        QFETCH(QString, kinds);

        Exam exam;
        exam.questions << Question(qtype, QStringLiteral("Q"));
        const Question& q = exam.questions.first();
        QCOMPARE(q.isSingle(), kinds.contains(u's'));
        QCOMPARE(q.isMultiple(), kinds.contains(u'm'));
        QCOMPARE(q.isTrueFalse(), kinds.contains(u't'));
        QCOMPARE(q.isDragDrop(), kinds.contains(u'd'));
        QCOMPARE(q.isChoice(), kinds.contains(u'c'));

        const QByteArray bytes = ExamFile::serialize(exam);
        // The search includes the quotes and the single space after the colon, so it depends on
        // the layout serialize() writes. For " dragdrop" it looks for "qtype": " dragdrop" with
        // the leading space kept. The row values need no JSON escaping, so they can be joined in
        // as they are.
        const QByteArray written = "\"qtype\": \"" + qtype.toUtf8() + '"';
        QVERIFY(bytes.contains(written));
        const std::optional<Exam> read = ExamFile::read(bytes);
        QVERIFY(read.has_value());
        QCOMPARE(read->questions.first().qtype, qtype);
        // Writing the exam that was read must give the same bytes, which also covers the fields
        // not compared one by one.
        QCOMPARE(ExamFile::serialize(*read), bytes);
    }
};

// Runs the tests without creating an application object. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TstQuestion)
#include "tst_question.moc"
