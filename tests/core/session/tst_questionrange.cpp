/*
 * Checks how a written question range becomes a list of zero-based indices, and how that list
 * becomes the order of a session. The parsing tables separate three outcomes: a usable selection,
 * a fallback to all questions, and a refusal given as an empty optional. The session tests build a
 * small exam around a range and pass in a seeded generator, so shuffled results can be repeated.
 * Expected values are mostly written as question numbers, so results are converted before they are
 * compared.
 */
#include "core/session/QuestionRange.h"

#include <QTest>

using namespace quizmoor;

namespace {

// 1-based question numbers, as the candidate writes them.
QList<int> numbers(const QList<qsizetype>& indices)
{
    QList<int> result;
    for (const qsizetype i : indices)
        result.append(int(i + 1));
    return result;
}

QList<int> oneTo(int count)
{
    QList<int> result;
    for (int n = 1; n <= count; ++n)
        result.append(n);
    return result;
}

// Questions are numbered 1 to count in their text, but the tests compare only indices. An empty
// range string stands for the whole exam.
Exam examOf(int count, const QString& range)
{
    Exam exam;
    exam.questionRange = range;
    for (int i = 0; i < count; ++i)
        exam.questions.append(Question(QStringLiteral("single"), QString::number(i + 1)));
    return exam;
}

} // namespace

class TstQuestionRange : public QObject {
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QList<int>>("expected");

        // U+3000 counts as a space to QChar but U+FEFF does not, so plain trimming alone would
        // leave text behind and the range would not be blank.
        QTest::newRow("blank takes all") << QStringLiteral(" \t\u3000\uFEFF") << qsizetype(4) << oneTo(4);
        QTest::newRow("no questions") << QStringLiteral("1-5") << qsizetype(0) << QList<int> {};
        QTest::newRow("reversed span ascends")
            << QStringLiteral("5-3") << qsizetype(40) << QList<int> { 3, 4, 5 };
        // The second 3 is dropped and the first keeps its place, so 3,1,3,2 gives 3, 1, 2 rather
        // than a sorted list.
        QTest::newRow("repeat keeps first place")
            << QStringLiteral("3,1,3,2") << qsizetype(40) << QList<int> { 3, 1, 2 };
        QTest::newRow("span clipped to count") << QStringLiteral("1-200") << qsizetype(40) << oneTo(40);
        // Both numbers are well formed but outside 1 to 40. The selection ends up empty, which
        // means all questions, not a refusal.
        QTest::newRow("nothing valid takes all") << QStringLiteral("0,41") << qsizetype(40) << oneTo(40);
        QTest::newRow("further span parts ignored")
            << QStringLiteral("2-4-9") << qsizetype(40) << QList<int> { 2, 3, 4 };
        // Only the first two parts of a span are read, so an empty third part does no harm, while
        // an empty second part, as in "4-", is refused.
        QTest::newRow("trailing span part ignored")
            << QStringLiteral("2-4-") << qsizetype(40) << QList<int> { 2, 3, 4 };
        // Pieces are taken left to right: 9, then 1 to 3, then 2 which is already there, then 8-7
        // turned round into 7, 8.
        QTest::newRow("pieces in written order")
            << QStringLiteral("9, 1 - 3 ,2,8-7") << qsizetype(10) << QList<int> { 9, 1, 2, 3, 7, 8 };
        QTest::newRow("Unicode blanks around pieces")
            << QStringLiteral("\u00A02\u2003-\uFEFF3\u3000") << qsizetype(5) << QList<int> { 2, 3 };
        // The span has to be clipped to the count before it is walked; stepping through every
        // number up to the written end would take far too long.
        QTest::newRow("huge span is cheap")
            << QStringLiteral("3-999999999999") << qsizetype(4) << QList<int> { 3, 4 };
        // Digits too long for a 64-bit integer are still a number, so the piece is skipped like
        // any other out-of-range one and the 2 after it survives.
        QTest::newRow("beyond 64 bits is out of range")
            << QStringLiteral("99999999999999999999999,2") << qsizetype(4) << QList<int> { 2 };
        QTest::newRow("span past 64 bits")
            << QStringLiteral("3-99999999999999999999999") << qsizetype(4) << QList<int> { 3, 4 };
        QTest::newRow("leading zeros") << QStringLiteral("007") << qsizetype(9) << QList<int> { 7 };
    }
    void parses()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, count);
        QFETCH(QList<int>, expected);
        const std::optional<QList<qsizetype>> result = parseQuestionRange(text, count);
        QVERIFY(result.has_value());
        QCOMPARE(numbers(*result), expected);
    }

    void refusesUnusablePieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing comma") << QStringLiteral("1,2,");
        QTest::newRow("empty middle piece") << QStringLiteral("1,,3");
        QTest::newRow("blank piece") << QStringLiteral("1, ,3");
        QTest::newRow("letters") << QStringLiteral("1,a");
        QTest::newRow("empty left side") << QStringLiteral("-3");
        QTest::newRow("empty right side") << QStringLiteral("4-");
        QTest::newRow("double dash") << QStringLiteral("2--4");
        QTest::newRow("hexadecimal") << QStringLiteral("0x3");
        QTest::newRow("plus sign") << QStringLiteral("+3");
        QTest::newRow("fraction") << QStringLiteral("2.5");
        QTest::newRow("inner blank") << QStringLiteral("1 2");
        // One bad piece refuses the whole text; the good 1-3 before it is not kept.
        QTest::newRow("bad piece after good ones") << QStringLiteral("1-3,x");
    }
    void refusesUnusablePieces()
    {
        QFETCH(QString, text);
        // An empty optional differs from a present but empty list, which is what a count of 0
        // gives in the parsing table.
        QVERIFY(!parseQuestionRange(text, 10).has_value());
    }

    void sessionOrderKeepsRangeWithoutShuffle()
    {
        QRandomGenerator random(1);
        const std::optional<QList<qsizetype>> order
            = sessionOrder(examOf(10, QStringLiteral("4-2,9")), random);
        QVERIFY(order.has_value());
        QCOMPARE(numbers(*order), (QList<int> { 2, 3, 4, 9 }));
    }

    void sessionOrderRefuses_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("range");
        // The parser accepts a count of 0 with an empty list, but a session needs at least one
        // question, so here the result is a refusal.
        QTest::newRow("no questions") << 0 << QString();
        QTest::newRow("unusable range") << 5 << QStringLiteral("1,");
    }
    void sessionOrderRefuses()
    {
        QFETCH(int, count);
        QFETCH(QString, range);
        QRandomGenerator random(1);
        QVERIFY(!sessionOrder(examOf(count, range), random).has_value());
    }

    // Either setting shuffles the whole selection; nothing is dropped, and the
    // same source gives the same order.
    void shufflesWholeSelection_data()
    {
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("randomPick");
        QTest::newRow("shuffleQuestions") << true << false;
        QTest::newRow("randomQuestions") << false << true;
        QTest::newRow("both") << true << true;
    }
    void shufflesWholeSelection()
    {
        QFETCH(bool, shuffle);
        QFETCH(bool, randomPick);
        // Forty of sixty questions are selected, so an order that reached outside 11 to 50, or
        // picked only some of them, would show in the sorted comparison below.
        Exam exam = examOf(60, QStringLiteral("11-50"));
        exam.shuffleQuestions = shuffle;
        exam.randomQuestions = randomPick;
        // Two generators with one seed are needed because drawing from a generator advances it; a
        // second call on the first one would continue its sequence.
        QRandomGenerator first(42);
        QRandomGenerator second(42);
        const QList<int> order = numbers(sessionOrder(exam, first).value());
        QCOMPARE(numbers(sessionOrder(exam, second).value()), order);
        // Numbers 11 to 50 in ascending order are the unshuffled selection. The seed is fixed, so
        // this outcome does not vary between runs.
        QVERIFY(order != oneTo(50).mid(10));
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, oneTo(50).mid(10));
    }

    // Every permutation of three must be reachable about equally often; a
    // biased swap (j drawn from the whole list) fails this.
    void shuffleIsUniform()
    {
        Exam exam = examOf(3, QString());
        exam.shuffleQuestions = true;
        // One generator serves all runs. Seeding it again inside the loop would produce the same
        // order 6000 times.
        QRandomGenerator random(7);
        QMap<QList<int>, int> seen;
        const int runs = 6000;
        for (int i = 0; i < runs; ++i)
            ++seen[numbers(sessionOrder(exam, random).value())];
        // An order that never came up has no entry in the map, so the loop below could not notice
        // it; the size check does.
        QCOMPARE(seen.size(), 6);
        // With six orders each is expected 6000 / 6 = 1000 times, with a standard deviation of
        // about 29, so the band of 150 either way is roughly five deviations wide.
        for (const int n : std::as_const(seen))
            QVERIFY2(n > 850 && n < 1150, qPrintable(QString::number(n)));
    }
};

QTEST_APPLESS_MAIN(TstQuestionRange)
#include "tst_questionrange.moc"
