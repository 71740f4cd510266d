/*
 * Checks choiceMark, which decides how one choice is marked, from its label, whether it was chosen
 * and the list of correct labels. The table holds one case per row and the test method fetches and
 * compares each row in turn. A label in the correct list expects Correct whether it was chosen or
 * not, a chosen label outside the list expects Wrong, and the rest expect None.
 */
#include "core/session/ChoiceMark.h"

#include <QTest>

using namespace quizmoor;

// Table columns and QFETCH pass their values by meta type, so ChoiceMark is declared as one.
Q_DECLARE_METATYPE(ChoiceMark)

class TstChoiceMark : public QObject {
    Q_OBJECT

private slots:
    void marksFollowScoringLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QStringList>("correct");
        QTest::addColumn<ChoiceMark>("mark");
        const QStringList ac { QStringLiteral("A"), QStringLiteral("C") };
        QTest::newRow("correct and chosen") << "A" << true << ac << ChoiceMark::Correct;
        QTest::newRow("correct, not chosen") << "C" << false << ac << ChoiceMark::Correct;
        QTest::newRow("chosen, not correct") << "B" << true << ac << ChoiceMark::Wrong;
        QTest::newRow("neither") << "B" << false << ac << ChoiceMark::None;
        QTest::newRow("stored answer in lower case with blanks")
            << "B" << false << QStringList { QStringLiteral(" b ") } << ChoiceMark::Correct;
        QTest::newRow("label in lower case with blanks")
            << " a" << true << QStringList { QStringLiteral("A") } << ChoiceMark::Correct;
        QTest::newRow("longer labels")
            << "True" << true << QStringList { QStringLiteral("TRUE") } << ChoiceMark::Correct;
        // Labels are compared whole: a substring test would find "A" inside "AB" and give Correct.
        QTest::newRow("prefix is not a match")
            << "A" << true << QStringList { QStringLiteral("AB") } << ChoiceMark::Wrong;
        QTest::newRow("no correct labels, chosen") << "A" << true << QStringList() << ChoiceMark::Wrong;
        // Once trimmed, the blank label would equal both stored entries, so blanks have to be
        // ruled out before comparing.
        QTest::newRow("blank label never correct")
            << " " << false << QStringList { QStringLiteral(" "), QString() } << ChoiceMark::None;
    }
    void marksFollowScoringLabels()
    {
        QFETCH(QString, label);
        QFETCH(bool, selected);
        QFETCH(QStringList, correct);
        QFETCH(ChoiceMark, mark);
        QCOMPARE(choiceMark(label, selected, correct), mark);
    }
};

QTEST_APPLESS_MAIN(TstChoiceMark)
#include "tst_choicemark.moc"
