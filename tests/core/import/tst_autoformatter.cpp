/*
 * Checks the formatter that turns raw question banks into uniform text, with joined choices moved
 * to their own lines and explanations removed. Hand-written rows fix the expected result of the
 * whole conversion and of its steps, while a second, plain set of regular expressions serves as
 * the reference for thousands of short random inputs. Further slots feed inputs of millions of
 * characters, check the refusal when the pattern engine gives up, and convert large generated
 * banks. The slots share no state: each _data slot fills the rows that Qt Test then passes one by
 * one to the slot of the matching name.
 */
#include "core/import/QuestionTextAutoFormatter.h"

#include "core/text/Text.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using namespace quizmoor;
using Formatter = QuestionTextAutoFormatter;

namespace {

// Makes control characters and non-ASCII characters visible in failure messages, where a no-break
// space would otherwise look like a plain one.
QString pretty(const QString& s)
{
    // toPrettyUnicode returns an array allocated with new[] that the caller owns, so the pointer
    // type must be the char[] form, which releases it with delete[].
    const std::unique_ptr<char[]> text(QTest::toPrettyUnicode(s));
    return QString::fromUtf8(text.get());
}

QString repeated(const QString& s, qsizetype times)
{
    return s.repeated(times);
}

// The straightforward pattern forms, run as plain global replacements. The
// formatter restructures several of them so that long inputs stay linear; on
// short inputs both must agree exactly.
namespace plain {

using Re = QRegularExpression;
// With this option "^" matches after each line break and not only at the start of the text; "\z"
// still means the very end.
constexpr Re::PatternOptions ml = Re::MultilineOption;
// With this option "." also matches line breaks, which the spans that run over several lines
// depend on.
constexpr Re::PatternOptions da = Re::DotMatchesEverythingOption;
constexpr Re::PatternOptions ci = Re::CaseInsensitiveOption;

// Builds every pattern of this namespace, so that "\s" covers the same white space throughout. A
// pattern constructed directly would miss characters such as the no-break space and disagree with
// the formatter.
Re re(const QString& p, Re::PatternOptions o = Re::NoPatternOption)
{
    return Re(text::widenSpaceClass(p), o);
}

// Raw pattern text, to be compiled through re() with ml and ci. The leading "\s*" also takes the
// blank lines and indentation before a header, so they belong to the question that follows. The
// closing "\b" rejects "Q:3x", because there is no word boundary between "3" and "x".
const QString header = QStringLiteral(R"(^\s*(?:Q:\s*\d+|QUESTION\s+NO:\s*\d+)\b)");
// Lazy stretch up to the next header or the end of the text; it needs da to cross line breaks. The
// header is only looked at, not consumed, so the next match can start there. As the header may
// begin with blank lines, the stretch already stops before those.
const QString span = QStringLiteral(R"(.*?(?=)") + header + QStringLiteral(R"(|\z))");

// Replaces the white space before a choice or answer marker with a single line break. The
// character before the run is captured and put back, and the marker is only looked at, so "one: A.
// red B. blue" becomes "one:", "A. red" and "B. blue" on three lines.
QString splitJoinedAnswers(QString s)
{
    // Case matters here, unlike for the answer marker: "a. " in running text is not taken as a
    // choice. White space after the period is required, so "A.B" stays joined too.
    static const Re choice = re(QStringLiteral(R"(([^\n])\s+(?=[A-D]\.\s))"));
    static const Re answer = re(QStringLiteral(R"(([^\n])\s+(?=Answer:\s*[A-D]))"), ci);
    s.replace(choice, QStringLiteral("\\1\n"));
    s.replace(answer, QStringLiteral("\\1\n"));
    return s;
}

// True for a block with an answer line and a solution section but no letter answer, such as
// "Answer: 42" followed by "Explanation: counted". A pointer line like "Answer: See explanation"
// makes it true even if another line gives a letter.
bool isSolutionOnly(const QString& b)
{
    static const Re answer = re(QStringLiteral(R"(^\s*Answer\s*:)"), ml | ci);
    // The line-start anchor binds only the first alternative. The two "See" phrases count wherever
    // they stand, so an answer line that points to the solution supplies its own section.
    static const Re section = re(
        QStringLiteral(R"(^\s*(?:Explanation|Solution)\s*:|See\s+the\s+solution\s+below|See\s+explanation)"),
        ml | ci);
    // The "\b" keeps "Answer: AC" from passing as letter A. For "A, Bx" the repetition backs off
    // to "A", which does end at a word boundary, so that line still counts as a letter answer.
    static const Re letters = re(QStringLiteral(R"(^\s*Answer\s*:\s*[A-Z](?:\s*,\s*[A-Z])*\b)"), ml | ci);
    static const Re pointer = re(
        QStringLiteral(R"(^\s*Answer\s*:\s*(?:See\s+the\s+solution\s+below|See\s+explanation))"), ml | ci);
    return answer.match(b).hasMatch() && section.match(b).hasMatch()
        && (!letters.match(b).hasMatch() || pointer.match(b).hasMatch());
}

// Cuts the text into blocks from header to header and puts a single line break in place of each
// solution-only one. Text before the first header lies in no block and is copied unchanged; with
// no header at all, the closing mid(0) returns the whole normalised text.
QString removeSolutionOnly(const QString& input)
{
    static const Re block = re(header + span, ml | da | ci);
    const QString s = Formatter::normalizeNewlines(input);
    QString out;
    qsizetype done = 0;
    for (auto it = block.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies what lies between the previous block and this one; done is the end of the last
        // block handled and must be moved on after each match, or text would appear twice.
        out += s.mid(done, m.capturedStart() - done);
        out += isSolutionOnly(m.captured()) ? QStringLiteral("\n") : m.captured();
        done = m.capturedEnd();
    }
    return out + s.mid(done);
}

// Removes explanations up to the next header or the end. One pattern handles an explanation after
// a letter answer, even on the same line, and keeps the answer; the other handles a line that
// starts with the word. "Solution:" sections are left in place.
QString removeExplanations(const QString& input)
{
    static const Re answerThenExplanation = re(
        QStringLiteral(R"(^(\s*Answer:\s*[A-Z](?:\s*,\s*[A-Z])*)\s+Explanation\s*:)") + span, ml | da | ci);
    static const Re explanation = re(QStringLiteral(R"(^\s*Explanation\s*:)") + span, ml | da | ci);
    // Solution-only blocks have to go first: they are recognised by their explanation section, so
    // once that was stripped a block with "Answer: 42" would no longer qualify and would stay.
    QString s = removeSolutionOnly(Formatter::normalizeNewlines(input));
    s.replace(answerThenExplanation, QStringLiteral("\\1\n"));
    s.replace(explanation, QString());
    return s;
}

// Puts one blank line before each numbered "Q:" header that follows other text, squeezes longer
// gaps and ends the text with exactly one line break. Empty input therefore gives "\n", not an
// empty string.
QString forceQuestionSeparators(const QString& input)
{
    static const Re answerThenHeader
        = re(QStringLiteral(R"(^(Answer:\s*[A-Z](?:\s*,\s*[A-Z])*)\s*\n\s*(Q:\s*\d+))"), ml | ci);
    static const Re beforeHeader = re(QStringLiteral(R"(\n\s*(?=Q:\s*\d+\b))"), ci);
    static const Re blankRun = re(QStringLiteral(R"(\n{3,})"));
    // Trailing spaces go first so that lines holding only white space become empty; otherwise they
    // would interrupt the run of line breaks that blankRun looks for.
    QString s = Formatter::cleanTrailingSpaces(removeExplanations(Formatter::normalizeNewlines(input)));
    s.replace(answerThenHeader, QStringLiteral("\\1\n\n\\2"));
    // The run being replaced may already be the "\n\n" written by the previous step; it is then
    // replaced by itself, so the two steps do not add up.
    s.replace(beforeHeader, QStringLiteral("\n\n"));
    s.replace(blankRun, QStringLiteral("\n\n"));
    return text::trimmed(Formatter::cleanTrailingSpaces(s)) + u'\n';
}

// Builds the output form of one question from the text below its "QUESTION NO:" header. The
// question text follows "Q: " on the same line, while choices and answer start on a new line; a
// body with nothing left gives a bare "Q:".
QString reformatQuestionBlock(const QString& body)
{
    QString t = text::trimmed(removeExplanations(body));
    // Explanations are removed a second time because splitting can expose them. In "First? A. x
    // Answer: A Explanation: why" the answer is not at a line start, so the first pass finds
    // nothing; after the split "Answer: A Explanation: why" is a line of its own and matches.
    t = Formatter::collapseExcessBlankLines(
        Formatter::fixAnswerSpacing(removeExplanations(splitJoinedAnswers(t))));
    const auto [question, rest] = Formatter::splitQuestionAndRest(t);
    if (!question.isEmpty() && !rest.isEmpty())
        return QStringLiteral("Q: ") + question + u'\n' + rest;
    if (!question.isEmpty())
        return QStringLiteral("Q: ") + question;
    if (!rest.isEmpty())
        return QStringLiteral("Q:\n") + rest;
    return QStringLiteral("Q:");
}

// Converts a whole bank. If there are "QUESTION NO:" blocks, each body is rebuilt as a "Q:"
// question and the text around the blocks is kept as parts of its own; otherwise the text is
// treated as a "Q:" bank. Both ways end in forceQuestionSeparators.
QString convertText(const QString& text)
{
    // A line break must follow the number, so "QUESTION NO: 5 What is 2+2?" opens no block. Group
    // 1, the number, is not used later, which is why converted questions lose their numbering;
    // group 2 is the body.
    static const Re block = re(
        QStringLiteral(R"(QUESTION\s+NO:\s*(\d+)\s*\n(.*?)(?=\nQUESTION\s+NO:\s*\d+\s*\n|\z))"), da | ci);
    const QString s = Formatter::cleanTrailingSpaces(removeExplanations(Formatter::normalizeNewlines(text)));
    auto it = block.globalMatch(s);
    // In a "Q:" bank, joined answers are split before the separators are set.
    // forceQuestionSeparators strips explanations again, which catches those whose answer has only
    // now reached a line start.
    if (!it.hasNext())
        return forceQuestionSeparators(splitJoinedAnswers(s));
    QStringList parts;
    qsizetype done = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Between neighbouring blocks this is just the line break before the next header, which
        // trims to nothing. Skipping empty parts keeps such gaps out of the joined result, while
        // an introduction before the first question survives.
        const QString before = text::trimmed(s.mid(done, m.capturedStart() - done));
        if (!before.isEmpty())
            parts << before;
        parts << reformatQuestionBlock(m.captured(2));
        done = m.capturedEnd();
    }
    const QString after = text::trimmed(s.mid(done));
    if (!after.isEmpty())
        parts << after;
    return forceQuestionSeparators(parts.join(QStringLiteral("\n\n")));
}

} // namespace plain

// Covers the main cases of a numbered bank in one text: an introduction, choices joined to the
// question, a solution-only question and a question that is already laid out well.
const QString firstExampleInput = QStringLiteral(
    "Networking practice set\n"
    "QUESTION NO: 1\n"
    "Which device forwards frames based on MAC addresses? A. Hub B. Switch C. Router D. Repeater Answer: B\n"
    "Explanation: A switch learns addresses.\n"
    "\n"
    "QUESTION NO: 2\n"
    "Drag each protocol to its layer.\n"
    "Answer: See explanation below.\n"
    "Explanation: DNS to application, TCP to transport.\n"
    "\n"
    "QUESTION NO: 3\n"
    "Which two ranges are private?\n"
    "A. 10.0.0.0/8\n"
    "B. 8.8.8.0/24\n"
    "C. 192.168.0.0/16\n"
    "Answer: A, C\n");

// Question 2 is missing on purpose: its answer points to the explanation, so the whole block is
// dropped. The numbers go as well, since the headers are replaced by "Q:".
const QString firstExampleOutput = QStringLiteral("Networking practice set\n"
                                                  "\n"
                                                  "Q: Which device forwards frames based on MAC addresses?\n"
                                                  "A. Hub\n"
                                                  "B. Switch\n"
                                                  "C. Router\n"
                                                  "D. Repeater\n"
                                                  "Answer: B\n"
                                                  "\n"
                                                  "Q: Which two ranges are private?\n"
                                                  "A. 10.0.0.0/8\n"
                                                  "B. 8.8.8.0/24\n"
                                                  "C. 192.168.0.0/16\n"
                                                  "Answer: A, C\n");

// The first question has trailing spaces and an explanation on the same line as its choices; the
// second uses "A)" markers, which the splitter does not react to.
const QString secondExampleInput
    = QStringLiteral("Q: 1 What is 2+2?   \n"
                     "A. 3 B. 4 C. 5 D. 22 Answer: B Explanation: basic arithmetic\n"
                     "Q: 2 Pick two colours.\n"
                     "A) Red\n"
                     "B) Dog\n"
                     "C) Blue\n"
                     "Answer: A,C\n");

// Unlike in the "QUESTION NO:" bank, the numbers after "Q:" stay, because here the headers are not
// rewritten.
const QString secondExampleOutput = QStringLiteral("Q: 1 What is 2+2?\n"
                                                   "A. 3\n"
                                                   "B. 4\n"
                                                   "C. 5\n"
                                                   "D. 22\n"
                                                   "Answer: B\n"
                                                   "\n"
                                                   "Q: 2 Pick two colours.\n"
                                                   "A) Red\n"
                                                   "B) Dog\n"
                                                   "C) Blue\n"
                                                   "Answer: A,C\n");

} // namespace

// Qt Test runs the private slots as test functions, and a slot whose name ends in _data supplies
// the rows for its partner, so the two must be renamed together.
class TstAutoFormatter : public QObject {
    Q_OBJECT

private slots:
    void convertText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("QUESTION NO: bank") << firstExampleInput << firstExampleOutput;
        QTest::newRow("Q: bank") << secondExampleInput << secondExampleOutput;
        // Trimming leaves nothing, and the final line break is added regardless.
        QTest::newRow("empty") << QString() << QStringLiteral("\n");
        QTest::newRow("only white space") << QStringLiteral(" \n\t\n\u00A0") << QStringLiteral("\n");

        // Without a line break after the number no block is found, so the text takes the "Q:"
        // path. The headers stay as they are, and no blank line is set between the questions
        // because the separator step looks only for "Q:".
        QTest::newRow("header with text on its line is no QUESTION NO: header")
            << QStringLiteral("QUESTION NO: 5 What is 2+2? A. 3 B. 4 Answer: B\n"
                              "QUESTION NO: 6 Pick one. A. x B. y Answer: A\n")
            << QStringLiteral("QUESTION NO: 5 What is 2+2?\nA. 3\nB. 4\nAnswer: B\n"
                              "QUESTION NO: 6 Pick one.\nA. x\nB. y\nAnswer: A\n");
        QTest::newRow("headers in any case, numbers dropped")
            << QStringLiteral(
                   "question no:7\nFirst?\nA. x\nAnswer: A\nQuestion  No: 8   \nSecond?\nA. y\nAnswer: A")
            << QStringLiteral("Q: First?\nA. x\nAnswer: A\n\nQ: Second?\nA. y\nAnswer: A\n");
        QTest::newRow("text after the answer stays in its block")
            << QStringLiteral("QUESTION NO: 1\nFirst? A. x Answer: A\nSection two\nQUESTION NO: 2\nSecond?")
            << QStringLiteral("Q: First?\nA. x\nAnswer: A\nSection two\n\nQ: Second?\n");
        // The explanation is not at a line start when the bank is first cleaned, so it is still
        // there when the blocks are cut. It is then removed within the body of question 1, where
        // it cannot reach question 2.
        QTest::newRow("explanation on the choices line keeps the next questions")
            << QStringLiteral("QUESTION NO: 1\nFirst? A. x B. y Answer: A Explanation: because x.\n"
                              "QUESTION NO: 2\nSecond? A. x B. y Answer: B\n")
            << QStringLiteral("Q: First?\nA. x\nB. y\nAnswer: A\n\nQ: Second?\nA. x\nB. y\nAnswer: B\n");
        QTest::newRow("block with only choices and answer") << QStringLiteral(
            "QUESTION NO: 1\nA. x\nB. y\nAnswer: B\n") << QStringLiteral("Q:\nA. x\nB. y\nAnswer: B\n");
        // Trailing line breaks are cleaned first, so the last header has no
        // line break after it.
        QTest::newRow("header on the last line is no header") << QStringLiteral(
            "QUESTION NO: 1\nFirst?\nQUESTION NO: 2\n") << QStringLiteral("Q: First?\nQUESTION NO: 2\n");

        QTest::newRow("explanation on the answer line")
            << QStringLiteral("Q: 1 What?\nA. x\nB. y\nAnswer: B Explanation: because of x\nQ: 2 Next?\nA. "
                              "p\nAnswer: A\n")
            << QStringLiteral("Q: 1 What?\nA. x\nB. y\nAnswer: B\n\nQ: 2 Next?\nA. p\nAnswer: A\n");
        // Letter answers match in any case, so "b" keeps question 1 and only its explanation goes.
        // "42" is no letter, and together with the explanation line that drops question 2, header
        // included.
        QTest::newRow("lower-case letter answer is kept, number answer is solution-only")
            << QStringLiteral("Q: 1 Pick?\nA. x\nB. y\nAnswer: b\nExplanation: because.\n"
                              "Q: 2 How many?\nAnswer: 42\nExplanation: counted.\n")
            << QStringLiteral("Q: 1 Pick?\nA. x\nB. y\nAnswer: b\n");
        // The phrase in the answer line counts as the section too, so the block goes although it
        // has no "Solution:" or "Explanation:" line.
        QTest::newRow("answer pointing to the solution, no section")
            << QStringLiteral(
                   "Q: 1 Drag the items.\nAnswer: See the solution below\nQ: 2 Pick?\nA. x\nAnswer: A\n")
            << QStringLiteral("Q: 2 Pick?\nA. x\nAnswer: A\n");
        // The block is kept for its letter answer, and explanation removal does not touch a
        // "Solution:" line.
        QTest::newRow("letter answer keeps its solution section")
            << QStringLiteral("Q: 1 Pick?\nA. x\nB. y\nAnswer: B\nSolution: y is right.\n")
            << QStringLiteral("Q: 1 Pick?\nA. x\nB. y\nAnswer: B\nSolution: y is right.\n");
        QTest::newRow("markers E and A) are not split")
            << QStringLiteral("Q: 1 Pick? A) red B) blue E. green F. pink\nAnswer: A\n")
            << QStringLiteral("Q: 1 Pick? A) red B) blue E. green F. pink\nAnswer: A\n");
        QTest::newRow("explanation of the last question runs to the end")
            << QStringLiteral(
                   "Q: 1 Pick?\nA. x\nAnswer: A\nExplanation: first line\nsecond line\n\nthird paragraph\n")
            << QStringLiteral("Q: 1 Pick?\nA. x\nAnswer: A\n");
        // Lines of spaces or tabs must count as blank. If they were not cleaned first, the gaps
        // here would not shrink to a single empty line.
        QTest::newRow("runs of blank lines, also holding spaces")
            << QStringLiteral("Q: 1 First line\n\n  \n\t\nsecond line\nA. x\nAnswer: A\n\n \n\n\nQ: 2 "
                              "Next?\nA. y\nAnswer: A\n")
            << QStringLiteral(
                   "Q: 1 First line\n\nsecond line\nA. x\nAnswer: A\n\nQ: 2 Next?\nA. y\nAnswer: A\n");

        // The byte-order mark has to count as white space, both for the header at the line start
        // to be found behind it and for the mark to be trimmed from the result.
        QTest::newRow("byte-order mark, Q: bank")
            << QStringLiteral("\uFEFFQ: 1 What?\nA. x B. y\nAnswer: A\n")
            << QStringLiteral("Q: 1 What?\nA. x\nB. y\nAnswer: A\n");
        // Here the mark stands before the first block. It must trim to nothing, or it would come
        // out as a paragraph of its own ahead of the first question.
        QTest::newRow("byte-order mark, QUESTION NO: bank")
            << QStringLiteral("\uFEFFQUESTION NO: 1\nWhat? A. x B. y Answer: A\n")
            << QStringLiteral("Q: What?\nA. x\nB. y\nAnswer: A\n");
        // Only the white space in front of a marker becomes a line break. The no-break space after
        // "A." is merely looked at, so it stays in the output.
        QTest::newRow("no-break spaces between choices, Q: bank")
            << QStringLiteral("Q: 1 Which?\u00A0A.\u00A0Hub\u00A0B.\u00A0Switch Answer:\u00A0B\n")
            << QStringLiteral("Q: 1 Which?\nA.\u00A0Hub\nB.\u00A0Switch\nAnswer:\u00A0B\n");
        QTest::newRow("no-break spaces between choices, QUESTION NO: bank")
            << QStringLiteral(
                   "QUESTION NO: 1\nWhich?\u00A0A.\u00A0Hub\u00A0B.\u00A0Switch\u00A0Answer:\u00A0B\n")
            << QStringLiteral("Q: Which?\nA.\u00A0Hub\nB.\u00A0Switch\nAnswer:\u00A0B\n");
    }
    // The error text is passed to QVERIFY2 so that a refused input reports the formatter's own
    // message; the result may be dereferenced only after that check.
    void convertText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString error;
        const std::optional<QString> result = Formatter::convertText(input, &error);
        QVERIFY2(result, qPrintable(error));
        QCOMPARE(*result, expected);
    }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("QUESTION NO: bank") << firstExampleInput;
        QTest::newRow("Q: bank") << secondExampleInput;
        QTest::newRow("blank lines and explanations") << QStringLiteral(
            "Q: 1 a\n\n\n \nb\nAnswer: A\nExplanation: x\n\n\nQ: 2 c\nAnswer: 5\nSolution: y\n");
    }
    // Checks that the kind of line break makes no difference. The expected value comes from the
    // formatter itself, run on the "\n" form, so these rows prove only that the three forms agree,
    // not that the result is right.
    void lineBreaks()
    {
        QFETCH(QString, input);
        const std::optional<QString> expected = Formatter::convertText(input);
        // Without this check, a refusal of all three forms would pass, since two empty optionals
        // compare equal.
        QVERIFY(expected);
        QString crlf = input;
        crlf.replace(u'\n', QStringLiteral("\r\n"));
        QString cr = input;
        cr.replace(u'\n', u'\r');
        QCOMPARE(Formatter::convertText(crlf), expected);
        QCOMPARE(Formatter::convertText(cr), expected);
    }

    void splitJoinedAnswers_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("choices and answer on one line")
            << QStringLiteral("Pick one: A. red B. blue C. green Answer: B")
            << QStringLiteral("Pick one:\nA. red\nB. blue\nC. green\nAnswer: B");
        // The whole run of line breaks and indentation is one stretch of white space, so a single
        // line break replaces it.
        QTest::newRow("blank lines and indentation before a choice become one line break")
            << QStringLiteral("Pick:\n\n   A. red\n\tB. blue") << QStringLiteral("Pick:\nA. red\nB. blue");
        QTest::newRow("no-break spaces") << QStringLiteral("Hub?\u00A0A.\u00A0Hub\u00A0B.\u00A0Switch")
                                         << QStringLiteral("Hub?\nA.\u00A0Hub\nB.\u00A0Switch");
        QTest::newRow("answer marker in any case")
            << QStringLiteral("text  answer:c") << QStringLiteral("text\nanswer:c");
        // Each piece misses one condition: lower case, a letter past D, a bracket, no space after
        // the period, an answer outside A to D, and no colon after "answer".
        QTest::newRow("not markers") << QStringLiteral("x a. one E. two A) three A.B Answer: E answer B")
                                     << QStringLiteral("x a. one E. two A) three A.B Answer: E answer B");
        // The pattern needs one character other than a line break before the run. With nothing
        // else available, the first of the two spaces takes that part and is put back, leaving a
        // line with one space.
        QTest::newRow("white space at the very start keeps its first character")
            << QStringLiteral("\n\n  A. x") << QStringLiteral("\n\n \nA. x");
    }
    void splitJoinedAnswers()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Formatter::splitJoinedAnswers(input), expected);
    }

    void isSolutionOnlyQuestionBlock_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("expected");
        QTest::newRow("answer points to the explanation")
            << QStringLiteral("Q: 1 Drag.\nAnswer: See explanation below.\nExplanation: DNS.") << true;
        QTest::newRow("answer points to the solution, no section")
            << QStringLiteral("Q: 1 Drag.\nAnswer: see the  solution below") << true;
        QTest::newRow("number answer and solution section")
            << QStringLiteral("Q: 1 How many?\n   Answer : 42\n  Solution: count") << true;
        // The phrase sits in the question text, far from the answer, and still stands in for a
        // section line.
        QTest::newRow("phrase anywhere counts as a section")
            << QStringLiteral("Q: 1 see explanation in the book\nAnswer: 7") << true;
        // After "A" comes "C" without a word boundary, so "AC" is not read as a letter answer.
        QTest::newRow("joined letters are no letter answer")
            << QStringLiteral("Q: 1 Pick.\nAnswer: AC\nExplanation: x") << true;
        // A letter answer alone would keep this block; the second answer line, pointing to the
        // explanation, overrules it.
        QTest::newRow("pointer wins over a letter answer")
            << QStringLiteral("Answer: B\nAnswer: See explanation\nExplanation: x") << true;
        QTest::newRow("letter answer") << QStringLiteral("Q: 1 Pick.\nAnswer: B\nExplanation: x") << false;
        QTest::newRow("lower-case letter answer")
            << QStringLiteral("Q: 1 Pick.\nanswer: b\nEXPLANATION: x") << false;
        QTest::newRow("letters with commas") << QStringLiteral("Answer: A , C,D\nSolution: x") << false;
        // "A" alone, followed by the comma, is enough for a letter answer, so the chain need not
        // match to its end.
        QTest::newRow("letter chain ending in a word")
            << QStringLiteral("Answer: A, Bx\nSolution: x") << false;
        QTest::newRow("number answer without section")
            << QStringLiteral("Q: 1 How many?\nAnswer: 42") << false;
        QTest::newRow("section without answer line") << QStringLiteral("Q: 1 Text\nExplanation: x") << false;
        QTest::newRow("answer not at a line start")
            << QStringLiteral("Q: 1 The Answer: 42\nExplanation: x") << false;
        // "Explanation:" counts as a section only at a line start. Here it follows the answer on
        // the same line, so the block has no section.
        QTest::newRow("section word not at a line start")
            << QStringLiteral("Q: 1 How many?\nAnswer: 42 Explanation: x") << false;
    }
    void isSolutionOnlyQuestionBlock()
    {
        QFETCH(QString, block);
        QFETCH(bool, expected);
        QCOMPARE(Formatter::isSolutionOnlyQuestionBlock(block), expected);
    }

    void removeSolutionOnlyQuestionBlocks_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Blank lines before a header belong to that header's block.
        QTest::newRow("block boundaries") << QStringLiteral(
            "Q: 1 A?\nAnswer: B\n\nQ: 2 Drag.\nAnswer: See explanation\nExplanation: x\n\n\nQ: 3 C?\nAnswer: "
            "A") << QStringLiteral("Q: 1 A?\nAnswer: B\n\n\n\nQ: 3 C?\nAnswer: A");
        // The introduction has a number answer and an explanation, which would make a block
        // solution-only, but without a header it is never tested.
        QTest::newRow("text before the first header is no block")
            << QStringLiteral("Intro\nAnswer: 5\nExplanation: x\nq:1 A?\nAnswer: B")
            << QStringLiteral("Intro\nAnswer: 5\nExplanation: x\nq:1 A?\nAnswer: B");
        // Two blocks, each replaced by one line break. "Q:3x" opens no third block, as its number
        // runs into a letter, so the last "Solution:" line belongs to block 2 and makes it
        // solution-only.
        QTest::newRow("header forms") << QStringLiteral(
            "QUESTION NO: 1 A\nAnswer: 1\nSolution: s\n  question\tno:2 B\nAnswer: 2\nQ:3x\nSolution: s\n")
                                      << QStringLiteral("\n\n");
        // Line breaks are converted even when no block is removed.
        QTest::newRow("line breaks normalised")
            << QStringLiteral("Q: 1 a\r\nb\rc") << QStringLiteral("Q: 1 a\nb\nc");
    }
    void removeSolutionOnlyQuestionBlocks()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Formatter::removeSolutionOnlyQuestionBlocks(input), expected);
    }

    void removeExplanations_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("on the answer line") << QStringLiteral("Answer: B Explanation: because of x\nQ: 2 y")
                                            << QStringLiteral("Answer: B\nQ: 2 y");
        // The removed stretch ends at the line start after "more", because the blank line already
        // belongs to the next header; blank line and indentation therefore stay.
        QTest::newRow("up to the blank lines before an indented header") << QStringLiteral(
            "Answer: A, c\nExplanation: a\nmore\n\n  Q: 3 z") << QStringLiteral("Answer: A, c\n\n  Q: 3 z");
        QTest::newRow("up to a QUESTION NO: header")
            << QStringLiteral("answer:b  explanation : e\nQUESTION NO: 4\nz")
            << QStringLiteral("answer:b\nQUESTION NO: 4\nz");
        QTest::newRow("to the end of the text") << QStringLiteral("Q: 1 x\nAnswer: B\nExplanation: a\n\nb\n")
                                                << QStringLiteral("Q: 1 x\nAnswer: B\n");
        // The white space before a line starting with "Explanation:" is part of the match, so the
        // blank lines above it vanish along with the text.
        QTest::newRow("explanation line takes the blank lines before it") << QStringLiteral(
            "Q: 1 x\nSome text\n\n \nExplanation: y\nQ: 2 z") << QStringLiteral("Q: 1 x\nSome text\nQ: 2 z");
        // "Q: 2" is not at a line start and "Q:2x" has no word boundary after its number; only "Q:
        // 3" ends the explanation.
        QTest::newRow("header word inside a line does not end the span") << QStringLiteral(
            "Answer: B\nExplanation: see Q: 2 and\nQ:2x\nQ: 3 z") << QStringLiteral("Answer: B\nQ: 3 z");
        // "Explanation:" in the middle of a question line is ordinary text unless a letter answer
        // stands directly before it.
        QTest::newRow("solution section and inline explanation stay")
            << QStringLiteral("Q: 1 the Explanation: x\nAnswer: B\nSolution: s")
            << QStringLiteral("Q: 1 the Explanation: x\nAnswer: B\nSolution: s");
    }
    void removeExplanations()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Formatter::removeExplanations(input), expected);
    }

    void forceQuestionSeparators_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("answer then header")
            << QStringLiteral("Answer: B\nQ: 2 x") << QStringLiteral("Answer: B\n\nQ: 2 x\n");
        // The indentation before the header goes with the line break, since the whole white-space
        // run is replaced.
        QTest::newRow("letters then indented header") << QStringLiteral("Q: 1 a\nAnswer: A, C\n   q:2 b")
                                                      << QStringLiteral("Q: 1 a\nAnswer: A, C\n\nq:2 b\n");
        QTest::newRow("text then header after blank lines")
            << QStringLiteral("Q: 1 a\ntext\n\n\n\n  Q: 2 b") << QStringLiteral("Q: 1 a\ntext\n\nQ: 2 b\n");
        QTest::newRow("header at the start") << QStringLiteral("\n\n  Q: 1 a") << QStringLiteral("Q: 1 a\n");
        // None of these has a whole number after "Q:", so no blank lines are added; only the final
        // line break is.
        QTest::newRow("no numbered header")
            << QStringLiteral("x\nQ: what\nQ:5a\nQ:") << QStringLiteral("x\nQ: what\nQ:5a\nQ:\n");
        QTest::newRow("trailing spaces and final line breaks")
            << QStringLiteral("Q: 1 a   \nAnswer: A \n\n\n") << QStringLiteral("Q: 1 a\nAnswer: A\n");
    }
    void forceQuestionSeparators()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(Formatter::forceQuestionSeparators(input), expected);
    }

    void reformatQuestionBlock_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("question and rest") << QStringLiteral("  Which?  A. x B. y Answer: A\nExplanation: e")
                                           << QStringLiteral("Q: Which?\nA. x\nB. y\nAnswer: A");
        // Indentation inside the body goes too, and the two blank lines become one.
        QTest::newRow("question only")
            << QStringLiteral("\n  Just text\n\n\n  more  ") << QStringLiteral("Q: Just text\n\nmore");
        QTest::newRow("rest only") << QStringLiteral("A. x\n\n\nnote\nAnswer: A")
                                   << QStringLiteral("Q:\nA. x\n\nnote\nAnswer: A");
        // Once the explanation is gone the body is empty, and a bare "Q:" still marks the place of
        // the question.
        QTest::newRow("nothing left") << QStringLiteral("Explanation: only") << QStringLiteral("Q:");
    }
    void reformatQuestionBlock()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(Formatter::reformatQuestionBlock(body), expected);
    }

    void splitQuestionAndRest_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("rest");
        // The first choice line ends the question, and from there on all lines go to the rest,
        // even free text. Indentation of the choice and the outer blank lines are dropped.
        QTest::newRow("choice starts the rest")
            << QStringLiteral("\n\n Text\nmore\n  A.\u00A0x\nfree text\nAnswer: A\n\n")
            << QStringLiteral("Text\nmore") << QStringLiteral("A.\u00A0x\nfree text\nAnswer: A");
        QTest::newRow("answer starts the rest") << QStringLiteral("Text\n answer:c\nB. x")
                                                << QStringLiteral("Text") << QStringLiteral("answer:c\nB. x");
        // Lines are judged one at a time, so the line break after "A." does not count as the white
        // space a choice needs. With no marker found, everything is the question and the rest is
        // empty.
        QTest::newRow("no choice or answer line")
            << QStringLiteral("a. x\nA.x\nE. y\nA.\nAnswer: E")
            << QStringLiteral("a. x\nA.x\nE. y\nA.\nAnswer: E") << QString();
    }
    void splitQuestionAndRest()
    {
        QFETCH(QString, input);
        QFETCH(QString, question);
        QFETCH(QString, rest);
        const Formatter::QuestionAndRest parts = Formatter::splitQuestionAndRest(input);
        QCOMPARE(parts.question, question);
        QCOMPARE(parts.rest, rest);
    }

    void lineSteps()
    {
        // Each line is trimmed on both sides, blank lines are reduced to one, and those at the
        // start and end disappear.
        QCOMPARE(Formatter::fixAnswerSpacing(QStringLiteral("\n\n  a \u00A0\n\n\n\uFEFF b\n \n")),
            QStringLiteral("a\n\nb"));
        QCOMPARE(Formatter::fixAnswerSpacing(QStringLiteral(" \n\t")), QString());
        // Only the ends of lines are trimmed, so the space before "c" stays. The two "\r" leave a
        // blank line, while the final line break is dropped.
        QCOMPARE(Formatter::cleanTrailingSpaces(QStringLiteral("a \t\r\nb\u00A0\uFEFF\r\r c \n")),
            QStringLiteral("a\nb\n\n c"));
        // This step only shortens runs: three line breaks at the end become two, not none.
        QCOMPARE(Formatter::collapseExcessBlankLines(QStringLiteral("a\n\nb\n\n\n\n\nc\n\n\n")),
            QStringLiteral("a\n\nb\n\nc\n\n"));
        // "\r\n" is one line break, but "\n\r" is two, because a "\r" counts alone unless "\n"
        // follows it.
        QCOMPARE(Formatter::normalizeNewlines(QStringLiteral("a\r\n\rb\n\r")), QStringLiteral("a\n\nb\n\n"));
    }

    // The line tests follow the case-insensitive pattern engine, which takes
    // "ſ" (long s) for an s, and the full white-space set, line and paragraph
    // separators and ideographic spaces included; "\b" after a header's
    // number still stops at "_".
    void foldedLettersAndWideSpaces_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Mixes form feed, next line, ideographic space and line separator. Runs before a marker
        // turn into "\n", while those behind one keep their characters.
        QTest::newRow("joined choices and answer")
            << QStringLiteral("splitJoinedAnswers")
            << QStringLiteral("Pick one:\fA.\u0085x\u3000B. y\u00A0ANſWER:\u2028c B.\u2028y anſwer: b")
            << QStringLiteral("Pick one:\nA.\u0085x\nB. y\nANſWER:\u2028c\nB.\u2028y\nanſwer: b");
        QTest::newRow("explanations")
            << QStringLiteral("removeExplanations")
            << QStringLiteral("Q: 1 a?\nA. x\nANſWER: A\u00A0Explanation: because\nQ: 2 b?\nA. y\nAnswer: A\n"
                              "\u3000EXPLANATION\f: why\nmore\nQUEſTION NO: 3\n")
            << QStringLiteral("Q: 1 a?\nA. x\nANſWER: A\nQ: 2 b?\nA. y\nAnswer: A\nQUEſTION NO: 3\n");
        // Questions 1 and 3 point to the solution with a long s in the phrase and are dropped,
        // each leaving one line break. Question 2 has a letter answer and keeps its "SOLUTION"
        // line.
        QTest::newRow("solution-only questions")
            << QStringLiteral("removeSolutionOnlyQuestionBlocks")
            << QStringLiteral(
                   "Q: 1 a?\nAnſwer: ſee explanation\nQ: 2 b?\nA. x\nAnswer: A\nSOLUTION\u2028: y\n"
                   "QUEſTION\u00A0NO:\u20283 c?\nAnſwer :\u2028ſee the ſolution below\nExplanation: z\n")
            << QStringLiteral("\nQ: 2 b?\nA. x\nAnswer: A\nSOLUTION\u2028: y\n\n");
        // "Q: 5_" gets no blank line: the underscore is a word character, so no boundary follows
        // the 5.
        QTest::newRow("separators")
            << QStringLiteral("forceQuestionSeparators")
            << QStringLiteral("Q: 1 a?\nA. x\nANſWER: A ,\u00A0b\n\fq:\u20282 next\nA. y\nAnswer: A\n"
                              "\u2028\u3000Q: 3 c\nQ:4x\nQ: 5_\n")
            << QStringLiteral("Q: 1 a?\nA. x\nANſWER: A ,\u00A0b\n\nq:\u20282 next\nA. y\nAnswer: A\n\n"
                              "Q: 3 c\nQ:4x\nQ: 5_\n");
        QTest::newRow("whole bank") << QStringLiteral("convertText")
                                    << QStringLiteral(
                                           "QUEſTION NO: 1\nWhat? A. a B. b Anſwer: B Explanation: e\n"
                                           "queſtion no:\u00A02\u2028\nNext?\nA. c\nANſWER: A\n")
                                    << QStringLiteral(
                                           "Q: What?\nA. a\nB. b\nAnſwer: B\n\nQ: Next?\nA. c\nANſWER: A\n");
    }
    void foldedLettersAndWideSpaces()
    {
        QFETCH(QString, step);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Lets one slot drive several functions by the name in the row. A name missing from this
        // table would yield an empty std::function, and calling that throws, so new rows must use
        // a name listed here.
        const QHash<QString, std::function<QString(const QString&)>> steps {
            { QStringLiteral("splitJoinedAnswers"), Formatter::splitJoinedAnswers },
            { QStringLiteral("removeExplanations"), Formatter::removeExplanations },
            { QStringLiteral("removeSolutionOnlyQuestionBlocks"),
                Formatter::removeSolutionOnlyQuestionBlocks },
            { QStringLiteral("forceQuestionSeparators"), Formatter::forceQuestionSeparators },
            { QStringLiteral("convertText"),
                [](const QString& s) {
                    // convertText returns an optional and takes a second parameter, so it needs a
                    // wrapper. The marker text turns a refusal into an ordinary, readable
                    // mismatch.
                    return Formatter::convertText(s).value_or(QStringLiteral("<refused>"));
                } },
        };
        QCOMPARE(steps.value(step)(input), expected);
    }

    // Random texts built from the tokens that the patterns react to.
    void agreesWithPlainPatterns()
    {
        // The line break is listed several times to be drawn more often, since many patterns match
        // only at a line start. Near misses such as "Q:3x", "Bx" and "D) d" probe the limits of
        // the patterns.
        const QStringList tokens = {
            QStringLiteral("Q: 1"),
            QStringLiteral("q:2"),
            QStringLiteral("Q:3x"),
            QStringLiteral("QUESTION NO: 3"),
            QStringLiteral("Question  No:4"),
            QStringLiteral("QUESTION\nNO: 5"),
            QStringLiteral("Answer: B"),
            QStringLiteral("answer:c"),
            QStringLiteral("Answer: A, C"),
            QStringLiteral("Answer :"),
            QStringLiteral("Answer: See explanation below."),
            QStringLiteral("Answer: see the solution below"),
            QStringLiteral("Explanation:"),
            QStringLiteral("Solution:"),
            QStringLiteral("See explanation"),
            QStringLiteral("A. red"),
            QStringLiteral("B. "),
            QStringLiteral("C.\u00A0x"),
            QStringLiteral("D) d"),
            QStringLiteral("E. e"),
            QStringLiteral("A."),
            QStringLiteral("x"),
            QStringLiteral("word?"),
            QStringLiteral("12"),
            QStringLiteral(","),
            QStringLiteral("Bx"),
            QStringLiteral("Q"),
            QStringLiteral(":"),
            QStringLiteral(" "),
            QStringLiteral("  "),
            QStringLiteral("\t"),
            QStringLiteral("\u00A0"),
            QStringLiteral("\uFEFF"),
            QStringLiteral("\n"),
            QStringLiteral("\n"),
            QStringLiteral("\n"),
            QStringLiteral("\n\n"),
            QStringLiteral("\n \n"),
            QStringLiteral("\r\n"),
            QStringLiteral("\r"),
        };
        // The fixed seed gives the same inputs on every run, so a failure can be repeated.
        // Changing the tokens or their order changes all the inputs.
        QRandomGenerator random(20240611);
        for (int round = 0; round < 3000; ++round) {
            QString input;
            // The upper bound is exclusive, so an input has 1 to 27 tokens, short enough for the
            // plain patterns to cope with.
            const int count = random.bounded(1, 28);
            for (int i = 0; i < count; ++i)
                input += tokens.at(random.bounded(int(tokens.size())));
            // A failing QVERIFY2 returns from this lambda only, not from the test slot; that is
            // why the loop asks for currentTestFailed after the checks.
            const auto check = [&input](const char* step, const QString& actual, const QString& expected) {
                QVERIFY2(actual == expected,
                    qPrintable(QStringLiteral("%1 of %2 gives %3, expected %4")
                                   .arg(QString::fromLatin1(step), pretty(input), pretty(actual),
                                       pretty(expected))));
            };
            check(
                "splitJoinedAnswers", Formatter::splitJoinedAnswers(input), plain::splitJoinedAnswers(input));
            check("removeSolutionOnlyQuestionBlocks", Formatter::removeSolutionOnlyQuestionBlocks(input),
                plain::removeSolutionOnly(input));
            check(
                "removeExplanations", Formatter::removeExplanations(input), plain::removeExplanations(input));
            check("forceQuestionSeparators", Formatter::forceQuestionSeparators(input),
                plain::forceQuestionSeparators(input));
            check("convertText", Formatter::convertText(input).value_or(QStringLiteral("<refused>")),
                plain::convertText(input));
            // Ends after the first bad input; otherwise the remaining rounds could bury it under
            // further failures.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Inputs on which the plain patterns would give up (long spans, long
    // letter chains) or take quadratic time (long white-space runs).
    void longInputs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The ordinary question placed after the long part shows that the conversion carries on
        // correctly behind it.
        const QString second = QStringLiteral("Q: 2 b?\nA. y\nAnswer: A\n");
        QTest::newRow("a million blank lines before a header")
            << QStringLiteral("Q: 1 a?\nA. x\nAnswer: A") + repeated(QStringLiteral("\n"), 1'000'000) + second
            << QStringLiteral("Q: 1 a?\nA. x\nAnswer: A\n\n") + second;
        QTest::newRow("a million blank lines before other text") << QStringLiteral("Q: 1 a?\nAnswer: A")
                + repeated(QStringLiteral("\n"), 1'000'000)
                + QStringLiteral("end") << QStringLiteral("Q: 1 a?\nAnswer: A\n\nend\n");
        // The run before "A." turns into one line break. The run before "y" leads to no marker and
        // must survive in full; there the plain pattern would scan to the end of the run from each
        // of its million positions, only to fail each time.
        QTest::newRow("a million spaces before and after a choice") << QStringLiteral("Q: 1 Pick:")
                + repeated(QStringLiteral(" "), 1'000'000) + QStringLiteral("A. x")
                + repeated(QStringLiteral(" "), 1'000'000) + QStringLiteral("y\nAnswer: A")
                                                                    << QStringLiteral("Q: 1 Pick:\nA. x")
                + repeated(QStringLiteral(" "), 1'000'000) + QStringLiteral("y\nAnswer: A\n");
        QTest::newRow("explanation of twelve million characters")
            << QStringLiteral("QUESTION NO: 1\nWhat? A. a B. b Answer: A\nExplanation: ")
                + repeated(QStringLiteral("filler words\n"), 1'000'000)
                + QStringLiteral("QUESTION NO: 2\nNext? A. c Answer: A\n")
            << QStringLiteral("Q: What?\nA. a\nB. b\nAnswer: A\n\nQ: Next?\nA. c\nAnswer: A\n");
        // The body is 1,100,000 lines of 11 characters, 12,100,000 in all, and it must come
        // through unchanged between "Q: " and the first choice.
        QTest::newRow("question body of twelve million characters")
            << QStringLiteral("QUESTION NO: 1\n") + repeated(QStringLiteral("some words\n"), 1'100'000)
                + QStringLiteral("A. a B. b Answer: B\nQUESTION NO: 2\nNext? A. c Answer: A")
            << QStringLiteral("Q: ") + repeated(QStringLiteral("some words\n"), 1'100'000)
                + QStringLiteral("A. a\nB. b\nAnswer: B\n\nQ: Next?\nA. c\nAnswer: A\n");
        // The whole chain of letters has to be read as one letter answer; only then is the
        // explanation behind it recognised on the same line and removed.
        QTest::newRow("answer listing a hundred thousand letters")
            << QStringLiteral("Q: 1 Pick?\nA. a\nAnswer: A") + repeated(QStringLiteral(", B"), 100'000)
                + QStringLiteral(" Explanation: x\nQ: 2 b?\nA. y\nAnswer: A")
            << QStringLiteral("Q: 1 Pick?\nA. a\nAnswer: A") + repeated(QStringLiteral(", B"), 100'000)
                + QStringLiteral("\n\n") + second;
    }
    void longInputs()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString error;
        const std::optional<QString> result = Formatter::convertText(input, &error);
        QVERIFY2(result, qPrintable(error));
        QVERIFY(*result == expected); // QCOMPARE would print megabytes
    }

    // Checks both sides of a failure: the single step throws, while convertText returns no value
    // and describes the problem through its error argument.
    void engineLimitIsReported()
    {
        // "ſ" (long s) is a letter to the case-insensitive engine but no
        // word character, so no letter of this chain ends a word: looking for a
        // letter answer, the engine walks all fifteen million of them and gives
        // up past its match limit.
        const QString block = QStringLiteral("Q: 1 Pick?\nAnswer: \u017F")
            + repeated(QStringLiteral(",\u017F"), 15'000'000) + QStringLiteral("\nSolution: x\n");
        QVERIFY_THROWS_EXCEPTION(Formatter::PatternLimitError, Formatter::isSolutionOnlyQuestionBlock(block));

        QString error;
        // A harmless question comes first, so the block that hits the limit is not the first one;
        // the entire conversion must still be refused, with no partial text returned.
        QCOMPARE(Formatter::convertText(QStringLiteral("Q: 0 first?\n\n") + block, &error), std::nullopt);
        QVERIFY(error.contains(QStringLiteral("too long or too irregular")));
    }

    // Builds two banks of 20,000 questions together with their expected results. Every seventh
    // question is solution-only, so 2,857 are dropped and 17,143 remain in each bank.
    void largeBank_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QString questionNo;
        QString qColon;
        QStringList expectedQuestionNo;
        QStringList expectedQColon;
        for (int i = 1; i <= 20'000; ++i) {
            const QString n = QString::number(i);
            // These questions go into the inputs only; the continue skips the expected lists,
            // because nothing of them may appear in the output.
            if (i % 7 == 0) {
                questionNo += QStringLiteral("QUESTION NO: ") + n
                    + QStringLiteral(
                        "\nDrag each item.\nAnswer: See explanation below.\nExplanation: a to b.\n\n");
                qColon += QStringLiteral("Q: ") + n
                    + QStringLiteral(" Drag each item.\nAnswer: 12\nSolution: a to b.\n\n\n");
                continue;
            }
            // The number is repeated in the question text because the header's number is lost in
            // conversion. A question dropped or moved by mistake therefore shows up in the
            // comparison.
            questionNo += QStringLiteral("QUESTION NO: ") + n + QStringLiteral("\nQuestion ") + n
                + QStringLiteral("? A. a B. b C. c D. d Answer: B\nExplanation: because ") + n
                + QStringLiteral(".\n\n");
            expectedQuestionNo << QStringLiteral("Q: Question ") + n
                    + QStringLiteral("?\nA. a\nB. b\nC. c\nD. d\nAnswer: B");
            // The explanation shares a line with the choices, so it can be removed only after the
            // answer has been split off. A no-break space and a line of spaces are mixed in as
            // well.
            qColon += QStringLiteral("Q: ") + n
                + QStringLiteral(" Question?   \nA. a B. b\u00A0C. c Answer: C Explanation: e\n  \n");
            expectedQColon << QStringLiteral("Q: ") + n
                    + QStringLiteral(" Question?\nA. a\nB. b\nC. c\nAnswer: C");
        }
        // The questions are joined by exactly one blank line, and the text ends with a single line
        // break, as the separator step leaves it.
        QTest::newRow("QUESTION NO: bank")
            << questionNo << expectedQuestionNo.join(QStringLiteral("\n\n")) + u'\n';
        QTest::newRow("Q: bank") << qColon << expectedQColon.join(QStringLiteral("\n\n")) + u'\n';
    }
    void largeBank()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const std::optional<QString> result = Formatter::convertText(input);
        QVERIFY(result);
        QVERIFY(*result == expected);
    }
};

// The tests need no application object, so the main function without one is enough. The generated
// moc source must be included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TstAutoFormatter)
#include "tst_autoformatter.moc"
