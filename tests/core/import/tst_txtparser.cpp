/*
 * Checks how plain-text banks are turned into questions, mostly through compact strings that make
 * a mismatch easy to read. Banks take two paths: parseTxt returns the usable questions, numbered
 * from 1 without gaps, while check reports usable and unusable blocks alike, with the line that
 * opens each and a reason if it is unusable. Several tests hold both results for the same bank
 * side by side. After the rules for single lines come line breaks, extremely long lines and a very
 * large bank, where reading has to succeed and finish.
 */
#include "core/import/TxtParser.h"

#include <QTest>

using namespace quizmoor;

namespace {

// One line per question (number, type, text, choices, answers), so that a
// failing comparison shows what the parser made of the bank.
QString describe(const Question& q)
{
    QStringList choices;
    for (const Choice& c : q.choices)
        choices << c.label + u'=' + c.text;
    // The values go into one arg() call, which fills the places in a single pass. Chained calls
    // would treat a "%1" inside a question's text as one more place to fill.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(q.qnum ? QString::number(*q.qnum) : QStringLiteral("-"), q.qtype, q.text, choices.join(u';'),
            q.correct.join(u','));
}

QStringList describe(const QList<Question>& questions)
{
    QStringList lines;
    for (const Question& q : questions)
        lines << describe(q);
    return lines;
}

QStringList describe(const QList<TxtBlockReport>& reports)
{
    QStringList lines;
    // Chaining works here because the two numbers go in first and the message last, so a percent
    // sign in it is not looked at again.
    for (const TxtBlockReport& r : reports)
        lines << QStringLiteral("%1|%2|%3").arg(r.number).arg(r.line).arg(r.message);
    return lines;
}

// Gives an empty list when the parser refuses the text and leaves its reason as a warning. Tests
// that must tell a refusal from a bank without usable questions call parseTxt themselves.
QList<Question> parsed(const QString& text)
{
    QString error;
    std::optional<QList<Question>> questions = TxtParser::parseTxt(text, &error);
    if (!questions) {
        qWarning("parseTxt refused: %s", qPrintable(error));
        return {};
    }
    return *questions;
}

Choice choice(const QString& label, const QString& text)
{
    return Choice { label, text, QString(), QByteArray() };
}

// A bank whose line breaks and blank lines matter for the reported lines.
const QString checkedBank = QStringLiteral("Networking set\n" // 1
                                           "Q: 1 Which device?\n" // 2
                                           "A. Hub\n"
                                           "B. Switch\n"
                                           "Answer: B\n"
                                           "\n"
                                           "Q: 2 Which is private?\n" // 7
                                           "A. 10.0.0.0/8\n"
                                           "Answer: C\n"
                                           "\n"
                                           "Q: 3 No choices here\n" // 11
                                           "Answer: A\n"
                                           "\n"
                                           "Q:\n" // 14
                                           "A. x\n"
                                           "Answer: A\n"
                                           "\n"
                                           "Question 5 Pick two\n" // 18
                                           "A. x\n"
                                           "B. y\n"
                                           "Answer:\n"
                                           "   \n"
                                           "Q: 6 Last one\n" // 23
                                           "A. x\n"
                                           "Answer: a\n");

// Number, line and message for the six blocks of checkedBank. The first figure counts blocks, bad
// ones included, and does not come from the header: the block opened by a bare "Q:" is 4. An empty
// message marks a usable block. Block 5 has an answer line without letters, which leaves it a
// single with no answer.
const QStringList checkedReports = {
    QStringLiteral("1|2|"),
    QStringLiteral("2|7|Correct answer not in choices"),
    QStringLiteral("3|11|No choices"),
    QStringLiteral("4|14|Question text empty"),
    QStringLiteral("5|18|Single must have one correct answer"),
    QStringLiteral("6|23|"),
};

} // namespace

class TstTxtParser : public QObject {
    Q_OBJECT

private slots:
    void workedExample()
    {
        const QString bank = QStringLiteral("Q: 1 Which device forwards frames\n"
                                            "based on MAC addresses?\n"
                                            "A. Hub\n"
                                            "B. Switch\n"
                                            "Answer: B\n"
                                            "\n"
                                            "Q: 2 Which two are private ranges?\n"
                                            "A. 10.0.0.0/8\n"
                                            "B. 8.8.8.0/24\n"
                                            "C. 192.168.0.0/16\n"
                                            "Answer: A, C\n");

        Question first(
            QStringLiteral("single"), QStringLiteral("Which device forwards frames based on MAC addresses?"));
        first.qnum = 1;
        first.choices = { choice(QStringLiteral("A"), QStringLiteral("Hub")),
            choice(QStringLiteral("B"), QStringLiteral("Switch")) };
        first.correct = { QStringLiteral("B") };
        Question second(QStringLiteral("multiple"), QStringLiteral("Which two are private ranges?"));
        second.qnum = 2;
        second.choices = { choice(QStringLiteral("A"), QStringLiteral("10.0.0.0/8")),
            choice(QStringLiteral("B"), QStringLiteral("8.8.8.0/24")),
            choice(QStringLiteral("C"), QStringLiteral("192.168.0.0/16")) };
        second.correct = { QStringLiteral("A"), QStringLiteral("C") };

        const QList<Question> questions = parsed(bank);
        // The described form is compared first because its failure can be read; the comparison of
        // whole objects after it also covers the fields the description leaves out.
        QCOMPARE(describe(questions), describe(QList<Question> { first, second }));
        // Every other field keeps its default: no explanation, tags, images or boxes.
        QVERIFY(questions == (QList<Question> { first, second }));
    }

    void lineRules_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("empty text") << QString() << QStringList();
        QTest::newRow("only blank lines") << QStringLiteral("\n  \n\t\u00A0\n") << QStringList();
        QTest::newRow("lines before the first header are ignored")
            << QStringLiteral("Title\nA. stray\nAnswer: A\nQ: 1 Pick\nA. x\nAnswer: A")
            << QStringList { QStringLiteral("1|single|Pick|A=x|A") };

        // Answers.
        QTest::newRow("joined letters are one answer")
            << QStringLiteral("Q: Pick\nA. x\nC. y\nAnswer: AC") << QStringList();
        // Split, A and C are two answers. Joined as "AC" in the row above, they name one label
        // that no choice has, and the question is dropped.
        QTest::newRow("answers split at spaces")
            << QStringLiteral("Q: Pick\nA. x\nC. y\nAnswer: A C")
            << QStringList { QStringLiteral("1|multiple|Pick|A=x;C=y|A,C") };
        QTest::newRow("answers split at commas")
            << QStringLiteral("Q: Pick\nA. x\nC. y\nAnswer: A,C")
            << QStringList { QStringLiteral("1|multiple|Pick|A=x;C=y|A,C") };
        QTest::newRow("answers split at bars")
            << QStringLiteral("Q: Pick\nA. x\nC. y\nAnswer: A|C")
            << QStringList { QStringLiteral("1|multiple|Pick|A=x;C=y|A,C") };
        // Trimming and dropping empty parts leaves "a" and "c", which are raised to capitals. The
        // no-break space between two separators counts as empty too.
        QTest::newRow("mixed separators, empty parts dropped")
            << QStringLiteral("Q: Pick\nA. x\nC. y\nAnswer: ,| a ,\u00A0|c,")
            << QStringList { QStringLiteral("1|multiple|Pick|A=x;C=y|A,C") };
        QTest::newRow("lower-case answer line") << QStringLiteral("Q: Pick\nA. x\nB. y\nanswer: b")
                                                << QStringList { QStringLiteral("1|single|Pick|A=x;B=y|B") };
        // The later line replaces the letters and the type together. Were the type kept, this
        // would be a multiple with one answer.
        QTest::newRow("second answer line wins, type and all")
            << QStringLiteral("Q: Pick\nA. x\nB. y\nAnswer: A, B\nANSWER: b")
            << QStringList { QStringLiteral("1|single|Pick|A=x;B=y|B") };
        QTest::newRow("second answer line makes it multiple")
            << QStringLiteral("Q: Pick\nA. x\nB. y\nAnswer: B\nAnswer: A B")
            << QStringList { QStringLiteral("1|multiple|Pick|A=x;B=y|A,B") };
        // Nothing follows the colon, so the question stays a single without an answer and is
        // dropped as invalid.
        QTest::newRow("empty answer leaves a single without answer")
            << QStringLiteral("Q: Pick\nA. x\nAnswer:") << QStringList();

        // Headers.
        QTest::newRow("header without text takes the following lines")
            << QStringLiteral("Question 12\nWhich device\n  forwards frames?\nA. Hub\nAnswer: A")
            << QStringList { QStringLiteral("1|single|Which device   forwards frames?|A=Hub|A") };
        // Keywords match in either case, and the number is cut from the text along with what
        // separates it: "Question: 7 - two" leaves "two", and "Q:12abc" leaves "abc" without a
        // separator. The results are numbered 1 to 4 by position, whatever the headers say.
        QTest::newRow("header forms")
            << QStringLiteral("q: 3) one\nA. x\nAnswer: A\n"
                              "Question: 7 - two\nA. x\nAnswer: A\n"
                              "QUESTION 5.three\nA. x\nAnswer: A\n"
                              "Q:12abc\nA. x\nAnswer: A")
            << QStringList { QStringLiteral("1|single|one|A=x|A"), QStringLiteral("2|single|two|A=x|A"),
                   QStringLiteral("3|single|three|A=x|A"), QStringLiteral("4|single|abc|A=x|A") };
        // The keyword needs no word boundary after it. "Question" is cut from "Questions", and the
        // s that remains keeps the 3 from being taken as the question's number.
        QTest::newRow("a line starting with the word question opens a question")
            << QStringLiteral(
                   "Q: Pick\nA. x\nAnswer: A\nQuestions 3 to 5 refer to the exhibit.\nB. y\nAnswer: B")
            << QStringList { QStringLiteral("1|single|Pick|A=x|A"),
                   QStringLiteral("2|single|s 3 to 5 refer to the exhibit.|B=y|B") };
        // A choice follows the header at once, so no line supplies the text. The dropped block
        // uses up no number, and "Kept" becomes question 1.
        QTest::newRow("header with empty text and no continuation is dropped")
            << QStringLiteral("Q: 1\nA. x\nAnswer: A\nQ: 2 Kept\nA. x\nAnswer: A")
            << QStringList { QStringLiteral("1|single|Kept|A=x|A") };

        // Choices.
        QTest::newRow("indented choice continues the text")
            << QStringLiteral("Q: Pick\n   A. Hub\nB. y\nAnswer: B")
            << QStringList { QStringLiteral("1|single|Pick    A. Hub|B=y|B") };
        QTest::newRow("lower-case choice continues the text")
            << QStringLiteral("Q: Pick\na) Hub\nB. y\nAnswer: B")
            << QStringList { QStringLiteral("1|single|Pick a) Hub|B=y|B") };
        QTest::newRow("capital letter and space make a choice")
            << QStringLiteral("Q: Pick\nA router forwards packets.\nAnswer: A")
            << QStringList { QStringLiteral("1|single|Pick|A=router forwards packets.|A") };
        // A bracket, colon, dash or full stop separates label and text, with or without white
        // space around it. White space alone does so if it holds a plain space, as after F. D
        // shows that a choice may have no text.
        QTest::newRow("choice separators")
            << QStringLiteral("Q: Pick\nA) one\nB:two\nC - three\nD.\nE \t.\tfive\nF\t six\nAnswer: F")
            << QStringList { QStringLiteral("1|single|Pick|A=one;B=two;C=three;D=;E=five;F=six|F") };
        // With neither punctuation nor a plain space after the letter, the line joins the
        // question's text and keeps its tab.
        QTest::newRow("letter and tab alone is no choice")
            << QStringLiteral("Q: Pick\nA\tHub\nB. y\nAnswer: B")
            << QStringList { QStringLiteral("1|single|Pick A\tHub|B=y|B") };
        // Answers keep the order in which they were written, Z before E, not that of the choices.
        QTest::newRow("labels beyond D") << QStringLiteral("Q: Pick\nE. e\nF. f\nZ. z\nAnswer: z, E")
                                         << QStringList { QStringLiteral("1|multiple|Pick|E=e;F=f;Z=z|Z,E") };
        // "Solution:" is no keyword to the parser, so the line goes to the question's text even
        // though choices and answer came before it.
        QTest::newRow("lines after the answer continue the text")
            << QStringLiteral("Q: Pick\nA. x\nAnswer: A\nSolution: see notes")
            << QStringList { QStringLiteral("1|single|Pick Solution: see notes|A=x|A") };

        // No-break spaces, as copied from web pages.
        QTest::newRow("no-break spaces") << QStringLiteral(
            "Q:\u00A01\u00A0Pick\u00A0\nA.\u00A0Hub\u00A0\nB\u00A0 Switch\nAnswer:\u00A0B\u00A0")
                                         << QStringList { QStringLiteral("1|single|Pick|A=Hub;B=Switch|B") };
        // In the row above, a no-break space and a plain one follow B, and the plain one makes the
        // choice. Here it is missing, so the line stays text.
        QTest::newRow("no-break space alone does not separate a choice")
            << QStringLiteral("Q: Pick\nA\u00A0Hub\nB. y\nAnswer: B")
            << QStringList { QStringLiteral("1|single|Pick A\u00A0Hub|B=y|B") };
        QTest::newRow("blank lines of no-break spaces do not close a question")
            << QStringLiteral("Q: Pick\n\u00A0\u00A0\nmore\nA. x\nAnswer: A")
            << QStringList { QStringLiteral("1|single|Pick more|A=x|A") };

        // Letters as the case-insensitive pattern engine takes them ("ſ" is
        // an s) and the full white-space set.
        QTest::newRow("long s and wide white space")
            << QStringLiteral("Queſtion 1 Pick\u2028one\nA. x\fy\nB\u3000 z\nanſwer: a\u2028b")
            << QStringList { QStringLiteral("1|multiple|Pick\u2028one|A=x\fy;B=z|A,B") };

        // Validation and numbering.
        QTest::newRow("invalid questions dropped, no gap in numbers")
            << QStringLiteral("Q: One\nA. x\nAnswer: A\n"
                              "Q: No answer\nA. x\n"
                              "Q: No choices\nAnswer: A\n"
                              "Q: Unknown letter\nA. x\nAnswer: B\n"
                              "Q: Two\nA. x\nAnswer: A")
            << QStringList { QStringLiteral("1|single|One|A=x|A"), QStringLiteral("2|single|Two|A=x|A") };

        // The engine refuses lone surrogates; they must not make the import fail.
        QTest::newRow("lone surrogate") << QString(QStringLiteral("Q: Pick ") + QChar(0xD800)
            + QStringLiteral("\nA. x") + QChar(0xDC00) + QStringLiteral("\nAnswer: A"))
                                        << QStringList { QStringLiteral("1|single|Pick \uFFFD|A=x\uFFFD|A") };
    }
    void lineRules()
    {
        QFETCH(QString, bank);
        QFETCH(QStringList, expected);
        QString error;
        const std::optional<QList<Question>> questions = TxtParser::parseTxt(bank, &error);
        // Rows that expect no questions need this check too: dropping bad blocks must still return
        // a list, and an empty one is not a refusal.
        QVERIFY2(questions, qPrintable(error));
        QCOMPARE(describe(*questions), expected);
    }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<bool>("finalBreak");
        QTest::newRow("crlf") << QStringLiteral("\r\n") << false;
        QTest::newRow("cr") << QStringLiteral("\r") << false;
        QTest::newRow("lf") << QStringLiteral("\n") << false;
        QTest::newRow("crlf, final break") << QStringLiteral("\r\n") << true;
        QTest::newRow("cr, final break") << QStringLiteral("\r") << true;
    }
    void lineBreaks()
    {
        QFETCH(QString, lineBreak);
        QFETCH(bool, finalBreak);
        QString bank = checkedBank;
        // The last line break goes before the others are replaced, so that rows can test a bank
        // without one at its end; finalBreak puts it back in the row's own style.
        bank.chop(1);
        bank.replace(u'\n', lineBreak);
        if (finalBreak)
            bank += lineBreak;

        QCOMPARE(describe(parsed(bank)), describe(parsed(checkedBank)));
        QCOMPARE(describe(TxtParser::check(bank)), checkedReports);
    }

    void mixedLineBreaks()
    {
        const QString bank
            = QStringLiteral("Q: Pick\r\nA. x\rB. y\n\r\nAnswer: B\r\rQ: Two\r\nA. z\nAnswer: A\r\n");
        QCOMPARE(describe(parsed(bank)),
            (QStringList {
                QStringLiteral("1|single|Pick|A=x;B=y|B"), QStringLiteral("2|single|Two|A=z|A") }));
        QCOMPARE(describe(TxtParser::check(bank)),
            (QStringList { QStringLiteral("1|1|"), QStringLiteral("2|7|") }));
    }

    void byteOrderMarkAtStart()
    {
        // The mark stands between the start of the line and "Q:". It has to be passed over, or the
        // header would be missed and the bank would have no question.
        const QString bank = QStringLiteral("\uFEFFQ: 1 Pick\nA. x\nAnswer: A\n");
        QCOMPARE(describe(parsed(bank)), QStringList { QStringLiteral("1|single|Pick|A=x|A") });
        QCOMPARE(describe(TxtParser::check(bank)), QStringList { QStringLiteral("1|1|") });
    }

    void checkReportsEveryBlock()
    {
        QCOMPARE(describe(TxtParser::check(checkedBank)), checkedReports);
        // Blocks 2 to 5 are dropped, so the sixth block is question 2 here but number 6 in the
        // reports. The two numberings must not be matched with each other.
        QCOMPARE(describe(parsed(checkedBank)),
            (QStringList { QStringLiteral("1|single|Which device?|A=Hub;B=Switch|B"),
                QStringLiteral("2|single|Last one|A=x|A") }));
        QVERIFY(TxtParser::check(QStringLiteral("Title only\nA. x\nAnswer: A\n")).isEmpty());
    }

    // Lines long enough to drive the pattern engine past its limits if a
    // pattern backtracks through them; reading must still succeed.
    void pathologicalLines_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<qsizetype>("textLength");
        QTest::addColumn<QStringList>("choiceTexts"); // each shortened to 8 characters
        QTest::addColumn<qsizetype>("answerCount");

        // The line comes after the answer: continuation, choice and answer
        // lines all still count there.
        const auto bank = [](const QString& line) {
            return QString(QStringLiteral("Q: 1 Pick\nA. x\nAnswer: A\n") + line + u'\n');
        };
        // Length of "Pick". A continuation line adds a joining space and its own length, leading
        // spaces included: 4 + 1 + 2,000,000 = 2,000,005 in the first row.
        const qsizetype pick = 4;
        QTest::newRow("2,000,000-character line") << bank(QString(2000000, u'x')) << pick + 1 + 2000000
                                                  << QStringList { QStringLiteral("x") } << qsizetype(1);
        QTest::newRow("1,000,000 spaces before text")
            << bank(QString(QString(1000000, u' ') + QStringLiteral("tail"))) << pick + 1 + 1000000 + 4
            << QStringList { QStringLiteral("x") } << qsizetype(1);
        QTest::newRow("header with 1,000,000 spaces around its number")
            << QString(QStringLiteral("Q:") + QString(1000000, u' ') + u'1' + QString(1000000, u'\t')
                   + QStringLiteral("Pick\nA. x\nAnswer: A"))
            << pick << QStringList { QStringLiteral("x") } << qsizetype(1);
        // Tabs alone do not separate a choice, and that is settled only by the x at the very end.
        // The whole line of 1 + 12,000,000 + 1 characters then joins the text.
        QTest::newRow("letter and 12,000,000 tabs")
            << bank(QString(u'B' + QString(12000000, u'\t') + u'x')) << pick + 1 + 12000002
            << QStringList { QStringLiteral("x") } << qsizetype(1);
        // One plain space after the long run decides the other way: the line becomes choice B with
        // the text "y", and the question's text keeps its 4 characters.
        QTest::newRow("letter and 12,000,000 no-break spaces, then a space")
            << bank(QString(u'B' + QString(12000000, QChar(0xA0)) + QStringLiteral(" y"))) << pick
            << QStringList { QStringLiteral("x"), QStringLiteral("y") } << qsizetype(1);
        QTest::newRow("2,000,000-character choice")
            << bank(QString(QStringLiteral("B. ") + QString(2000000, u'y'))) << pick
            << QStringList { QStringLiteral("x"), QStringLiteral("yyyyyyyy") } << qsizetype(1);
        // This second answer line replaces the first, so the count is 500,000 and not one more.
        // Repeated letters are kept, while the empty part after the last comma is dropped.
        QTest::newRow("answer list of 500,000 letters")
            << bank(QString(QStringLiteral("Answer:") + QStringLiteral(" a,").repeated(500000))) << pick
            << QStringList { QStringLiteral("x") } << qsizetype(500000);
    }
    void pathologicalLines()
    {
        QFETCH(QString, bank);
        QFETCH(qsizetype, textLength);
        QFETCH(QStringList, choiceTexts);
        QFETCH(qsizetype, answerCount);

        QString error;
        const std::optional<QList<Question>> questions = TxtParser::parseTxt(bank, &error);
        QVERIFY2(questions, qPrintable(error));
        QCOMPARE(questions->size(), 1);
        // Taken after the size check, since first() needs an element; the reference lasts as long
        // as the list in questions.
        const Question& q = questions->first();
        QCOMPARE(q.text.size(), textLength);
        QVERIFY(q.text.startsWith(QStringLiteral("Pick")));
        QStringList texts;
        for (const Choice& c : q.choices)
            texts << c.text.left(8);
        QCOMPARE(texts, choiceTexts);
        QCOMPARE(q.correct.size(), answerCount);
        QCOMPARE(q.correct.last(), QStringLiteral("A"));

        QCOMPARE(describe(TxtParser::check(bank)), QStringList { QStringLiteral("1|1|") });
    }

    // Many questions, one of them with very many continuation lines: a
    // parser that copied the text for every line would not finish.
    void largeBank()
    {
        constexpr int count = 150000;
        QString bank;
        bank.reserve(count * 48 + 200000 * 6);
        for (int i = 1; i <= count; ++i) {
            bank += QStringLiteral("Q: %1 Which one is %2?\r\nA. one\r\nB. two\r\nAnswer: B\r\n\r\n")
                        .arg(i)
                        .arg(i % 7);
            // Put in after question 75,000, the long question becomes number 75,001 and sits at
            // index count / 2. Its lines end in LF, the others in CRLF.
            if (i == count / 2) {
                bank += QStringLiteral("Q: Long\n");
                for (int j = 0; j < 200000; ++j)
                    bank += QStringLiteral("word\n");
                bank += QStringLiteral("A. x\nAnswer: A\n");
            }
        }

        const QList<Question> questions = parsed(bank);
        QCOMPARE(questions.size(), count + 1);
        // "Long" has 4 characters, and each of the 200,000 lines adds a space and "word", 5 more:
        // 1,000,004 in all.
        QCOMPARE(questions.at(count / 2).text.size(), 4 + 200000 * 5);
        QCOMPARE(describe(questions.at(count / 2)).left(12), QStringLiteral("75001|single"));
        // The extra question shifts the later ones by one, so the block headed 150000 comes out as
        // 150001. Its text was built from the old number: 150000 % 7 is 4.
        QCOMPARE(describe(questions.last()),
            QStringLiteral("%1|single|Which one is %2?|A=one;B=two|B").arg(count + 1).arg(count % 7));
    }
};

// No application object is created, as these tests call the parser directly and wait for no
// events.
QTEST_APPLESS_MAIN(TstTxtParser)
#include "tst_txtparser.moc"
