/*
 * Checks when the choices of a question may be shuffled and that shuffling loses none of them.
 * refersToOtherChoices is tested alone on single texts, since a choice that names other choices
 * would change its meaning if they moved. choiceOrder is then run over a range of seeds, and the
 * test looks at whether the order ever differs from the stored one. An order is a list of indices
 * into the stored choices, so the unshuffled order is 0, 1, 2 and so on.
 */
#include "core/session/ChoiceOrder.h"

#include <QSet>
#include <QTest>

using namespace quizmoor;

namespace {

// Labels the texts A, B, C in their given order, so the third text gets u'A' + 2, which is C. The
// sum is an int and has to be cast back to a character. Only lists of up to 26 texts get letters
// as labels.
Question questionOf(const QString& kind, const QStringList& texts)
{
    Question q(kind, QStringLiteral("Q"));
    for (qsizetype i = 0; i < texts.size(); ++i)
        q.choices << Choice { QString(QChar(char16_t(u'A' + i))), texts.at(i), {}, {} };
    return q;
}

} // namespace

class TstChoiceOrder : public QObject {
    Q_OBJECT

private slots:
    void refersToOtherChoices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refers");
        QTest::newRow("all of the above") << QStringLiteral("All of the above") << true;
        QTest::newRow("none of the above, lower case") << QStringLiteral("none of the above") << true;
        QTest::newRow("upper case, extra blanks") << QStringLiteral("NONE  OF THE   ABOVE.") << true;
        QTest::newRow("all the above") << QStringLiteral("All the above") << true;
        QTest::newRow("none of these") << QStringLiteral("None of these") << true;
        QTest::newRow("both of the above") << QStringLiteral("Both of the above are true") << true;
        QTest::newRow("both A and B") << QStringLiteral("Both A and B") << true;
        QTest::newRow("A and C") << QStringLiteral("A and C") << true;
        QTest::newRow("lower-case letters") << QStringLiteral("only b and d") << true;
        QTest::newRow("list with commas") << QStringLiteral("A, B and D") << true;
        QTest::newRow("ampersand") << QStringLiteral("A&C") << true;
        QTest::newRow("neither nor") << QStringLiteral("Neither B nor C") << true;
        QTest::newRow("plain answer") << QStringLiteral("The router forwards the frame") << false;
        // "Cable" and "Bridge" start with label letters around an "and", so this row fails if
        // labels are matched inside words.
        QTest::newRow("words containing labels") << QStringLiteral("Cable and Bridge") << false;
        QTest::newRow("a letter outside the labels") << QStringLiteral("X and Y axes") << false;
        QTest::newRow("one label alone") << QStringLiteral("Port A is closed") << false;
        QTest::newRow("above, not collective") << QStringLiteral("The value above 10") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void refersToOtherChoices()
    {
        QFETCH(QString, text);
        QFETCH(bool, refers);
        // The labels decide which letters count: with A to D given, "A and C" refers to choices
        // while "X and Y axes" does not.
        const QStringList labels { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
            QStringLiteral("D") };
        QCOMPARE(quizmoor::refersToOtherChoices(text, labels), refers);
    }

    void keepsTheOrderWhereMovingChangesMeaning_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("shuffled");
        const QStringList plain { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
            QStringLiteral("four") };
        QTest::newRow("single") << QStringLiteral("single") << plain << true;
        QTest::newRow("multiple") << QStringLiteral("multiple") << plain << true;
        QTest::newRow("true/false") << QStringLiteral("truefalse")
                                    << QStringList { QStringLiteral("True"), QStringLiteral("False") }
                                    << false;
        // One collective choice fixes the whole question, even though the other three texts could
        // move freely.
        QTest::newRow("all of the above last")
            << QStringLiteral("single")
            << (plain.first(3) + QStringList { QStringLiteral("All of the above") }) << false;
        QTest::newRow("letters in a middle choice")
            << QStringLiteral("multiple")
            << QStringList { QStringLiteral("one"), QStringLiteral("Both A and D"), QStringLiteral("three"),
                   QStringLiteral("four") }
            << false;
    }
    // Whether a shuffle is allowed shows only over many draws, as a single draw may happen to
    // return the stored order. The test therefore gathers over 20 seeds whether the order ever
    // changed.
    void keepsTheOrderWhereMovingChangesMeaning()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        QFETCH(bool, shuffled);
        const Question question = questionOf(kind, texts);
        QList<qsizetype> stored;
        for (qsizetype i = 0; i < texts.size(); ++i)
            stored << i;
        bool moved = false;
        for (quint32 seed = 0; seed < 20; ++seed) {
            // A fixed seed gives the same numbers on each run, so a failing case can be repeated.
            QRandomGenerator random(seed);
            const QList<qsizetype> order = choiceOrder(question, true, random);
            QList<qsizetype> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            // Sorted, the order must be exactly 0 to n-1: a lost or repeated index would hide a
            // choice or show it twice.
            QCOMPARE(sorted, stored);
            moved = moved || order != stored;
            // The switch off never reorders.
            QCOMPARE(choiceOrder(question, false, random), stored);
        }
        // For a fixed question not one of the 20 seeds may move a choice; for the others one moved
        // order is enough.
        QCOMPARE(moved, shuffled);
    }

    void everyOrderOfThreeChoicesOccurs()
    {
        const Question question = questionOf(QStringLiteral("single"),
            { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
        QSet<QList<qsizetype>> seen;
        // Three choices have 3 x 2 x 1 = 6 orders. The loop stops once all six have been seen, and
        // the limit of 200 seeds keeps it finite if one never turns up.
        for (quint32 seed = 0; seed < 200 && seen.size() < 6; ++seed) {
            QRandomGenerator random(seed);
            seen.insert(choiceOrder(question, true, random));
        }
        QCOMPARE(seen.size(), 6);
    }
};

QTEST_APPLESS_MAIN(TstChoiceOrder)
#include "tst_choiceorder.moc"
