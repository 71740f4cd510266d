/*
 * Checks, through Qt Test data tables, the state shown for one exam position and the search for
 * the next flagged one. Each slot ending in _data fills a table, and the slot of the same name
 * runs once per row, fetching the columns by name. The functions under test get all their input as
 * arguments, so rows share no state and don't depend on order. Positions count from zero here.
 */
#include "core/session/Navigator.h"

#include <QTest>

using namespace quizmoor;

using Positions = QList<qsizetype>;

class TstNavigator : public QObject {
    Q_OBJECT

private slots:
    void cellStatesCombine_data()
    {
        // Rows write qsizetype(0) rather than 0 because Qt Test checks a streamed value's type
        // against its column, and a bare 0 is an int.
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<bool>("current");
        // Answers: a choice at 1, a mapping emptied again at 2, both at 3.
        // Flags at 3 and 4. The candidate is at 3.
        QTest::newRow("nothing") << qsizetype(0) << false << false << false;
        QTest::newRow("choice answered") << qsizetype(1) << true << false << false;
        QTest::newRow("emptied mapping is no answer") << qsizetype(2) << false << false << false;
        QTest::newRow("answered, flagged, current") << qsizetype(3) << true << true << true;
        QTest::newRow("flagged only") << qsizetype(4) << false << true << false;
        QTest::newRow("past the answers") << qsizetype(9) << false << false << false;
    }
    void cellStatesCombine()
    {
        QFETCH(qsizetype, position);
        QFETCH(bool, answered);
        QFETCH(bool, flagged);
        QFETCH(bool, current);
        SessionAnswers answers;
        answers.choices.insert(1, { QStringLiteral("A") });
        answers.setMapping(2, { { QStringLiteral("S1"), QStringLiteral("T1") } });
        // Storing an empty mapping over a filled one must leave position 2 unanswered, as if
        // nothing had been placed.
        answers.setMapping(2, {});
        answers.choices.insert(3, { QStringLiteral("B") });
        answers.setMapping(3, { { QStringLiteral("S1"), QStringLiteral("T1") } });
        const QSet<qsizetype> flags { 3, 4 };
        QCOMPARE(
            navigator::cell(position, 3, answers, flags), (NavigatorCell { answered, flagged, current }));
    }

    // Repeated walks from where the previous one landed, so the table reads
    // as a candidate pressing Review flagged again and again.
    void nextFlaggedWalksInOrderAndWraps_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<Positions>("flags");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<Positions>("walk");
        // The flags are given as 4, 1 but the walk goes by position: from 0 to 1, then 4, and with
        // no flag above 4 it starts again at 1.
        QTest::newRow("in order, then round")
            << qsizetype(6) << Positions { 4, 1 } << qsizetype(0) << Positions { 1, 4, 1, 4 };
        QTest::newRow("from between two")
            << qsizetype(6) << Positions { 1, 4 } << qsizetype(2) << Positions { 4, 1 };
        QTest::newRow("current flagged is passed")
            << qsizetype(5) << Positions { 2, 3 } << qsizetype(2) << Positions { 3, 2, 3 };
        QTest::newRow("first and last")
            << qsizetype(5) << Positions { 0, 4 } << qsizetype(4) << Positions { 0, 4, 0 };
        // The search goes full circle and may end on its own start, so a lone flag yields 1 again
        // instead of no result.
        QTest::newRow("the only flag is the current one")
            << qsizetype(3) << Positions { 1 } << qsizetype(1) << Positions { 1, 1 };
        // With a count of 3 the last position is 2, so 7 is passed over and 2 keeps finding
        // itself.
        QTest::newRow("a flag past the count is never offered")
            << qsizetype(3) << Positions { 7, 2 } << qsizetype(2) << Positions { 2, 2 };
    }
    void nextFlaggedWalksInOrderAndWraps()
    {
        QFETCH(qsizetype, count);
        QFETCH(Positions, flags);
        QFETCH(qsizetype, from);
        QFETCH(Positions, walk);
        const QSet<qsizetype> set(flags.cbegin(), flags.cend());
        Positions walked;
        qsizetype at = from;
        for (qsizetype i = 0; i < walk.size(); ++i) {
            const std::optional<qsizetype> next = navigator::nextFlagged(at, count, set);
            // Guards the dereference below: an empty result fails the row here.
            QVERIFY(next);
            walked << *next;
            at = *next;
        }
        QCOMPARE(walked, walk);
    }

    void nextFlaggedWithoutFlags_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<Positions>("flags");
        QTest::newRow("none flagged") << qsizetype(4) << Positions {};
        QTest::newRow("only past the count") << qsizetype(4) << Positions { 4, 9 };
        // Flag 0 equals the starting position, yet with a count of 0 even that is outside the
        // exam.
        QTest::newRow("no positions") << qsizetype(0) << Positions { 0 };
    }
    void nextFlaggedWithoutFlags()
    {
        QFETCH(qsizetype, count);
        QFETCH(Positions, flags);
        QCOMPARE(
            navigator::nextFlagged(0, count, QSet<qsizetype>(flags.cbegin(), flags.cend())), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TstNavigator)
#include "tst_navigator.moc"
