/*
 * Checks the path from a tap or a placed box to a stored result. SessionAnswers keeps the answers
 * by position in the session, isCorrect() compares them with the question after both sides are
 * normalised, and buildResult() walks the question order to produce the score, the percentage, the
 * pass decision and one JSON line per question. The early tests pin down toggling, normalising and
 * comparing on their own, and the later ones rely on those rules when they run a whole submission.
 * Expected values are written in the normalised form: trimmed, upper-cased labels.
 */
#include "core/session/Scoring.h"

#include <QTest>

using namespace quizmoor;

namespace {

// With no labels the question has no choices at all. The scoring tests use that, since the verdict
// rests on the correct labels and the selection.
Question choiceQuestion(const QString& qtype, const QStringList& labels, const QStringList& correct = {})
{
    Question q(qtype, QStringLiteral("Pick"));
    for (const QString& label : labels)
        q.choices.append(Choice { label, QStringLiteral("Choice ") + label, {}, {} });
    q.correct = correct;
    return q;
}

// The fixed text "Match" shows up again in the detail line that buildsRecord() expects.
Question dragQuestion(const BoxMapping& mapping)
{
    Question q(QStringLiteral("dragdrop"), QStringLiteral("Match"));
    q.mapping = mapping;
    return q;
}

// A QSet has no dependable order, so it is sorted before it is compared with a list. The expected
// selections in the data rows must therefore be written in sorted order too.
QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

using Pair = QPair<QString, QString>;

} // namespace

// QTest runs each private slot as a test and feeds it the rows of the slot with the same name plus
// _data, if there is one.
class TstScoring : public QObject {
    Q_OBJECT

private slots:
    void togglesChoices_data()
    {
        QTest::addColumn<QString>("qtype");
        QTest::addColumn<QStringList>("labels");
        // The labels tapped in turn, all at one position; the next column is what remains selected
        // after the last tap.
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("selected");

        const QStringList abc { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
        QTest::newRow("single replaces")
            << QStringLiteral("single") << abc << QStringList { QStringLiteral("A"), QStringLiteral("B") }
            << QStringList { QStringLiteral("B") };
        // A is selected, B replaces it, and the second tap on B takes it away, so a single choice
        // question can go back to unanswered.
        QTest::newRow("single clears on second tap")
            << QStringLiteral("single") << abc
            << QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B") }
            << QStringList {};
        // The selection holds upper-cased labels, hence FALSE for a tap on False.
        QTest::newRow("truefalse like single")
            << QStringLiteral("truefalse") << QStringList { QStringLiteral("True"), QStringLiteral("False") }
            << QStringList { QStringLiteral("True"), QStringLiteral("False") }
            << QStringList { QStringLiteral("FALSE") };
        // The second tap on A removes A alone and leaves B in place.
        QTest::newRow("multiple toggles one")
            << QStringLiteral("multiple") << abc
            << QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A") }
            << QStringList { QStringLiteral("B") };
        // Only the known one-answer types replace the selection; a type the code does not know
        // lets several labels stand side by side.
        QTest::newRow("unknown type toggles like multiple")
            << QStringLiteral("ordering") << abc << QStringList { QStringLiteral("A"), QStringLiteral("C") }
            << QStringList { QStringLiteral("A"), QStringLiteral("C") };
        QTest::newRow("lower-case label stored upper")
            << QStringLiteral("multiple") << QStringList { QStringLiteral("a") }
            << QStringList { QStringLiteral("a") } << QStringList { QStringLiteral("A") };
        // The first tap stores A for the label a. The second tap, on the label A, looks up the
        // same stored A and removes it, so the two choices act as one.
        QTest::newRow("labels differing in case clear together")
            << QStringLiteral("multiple") << QStringList { QStringLiteral("a"), QStringLiteral("A") }
            << QStringList { QStringLiteral("a"), QStringLiteral("A") } << QStringList {};
        // The tap on a must be seen as a second tap on the selected A, which clears it. A
        // comparison that minded case would replace A and leave one label selected.
        QTest::newRow("single: other case counts as selected")
            << QStringLiteral("single") << QStringList { QStringLiteral("a"), QStringLiteral("A") }
            << QStringList { QStringLiteral("A"), QStringLiteral("a") } << QStringList {};
        // Toggling upper-cases but keeps blanks. Trimming belongs to normalisedAnswers(), so the
        // stored label here is a blank followed by B.
        QTest::newRow("labels not trimmed here")
            << QStringLiteral("multiple") << QStringList { QStringLiteral(" b") }
            << QStringList { QStringLiteral(" b") } << QStringList { QStringLiteral(" B") };
    }
    void togglesChoices()
    {
        QFETCH(QString, qtype);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, selected);
        const Question q = choiceQuestion(qtype, labels);
        // Starts with no entries. Position 2 is used without 0 and 1, since answers are looked up
        // by position and need not be filled from the start.
        SessionAnswers answers;
        for (const QString& tap : taps)
            answers.toggleChoice(2, q, tap);
        // An empty selection leaves no entry, so the position is unanswered.
        QCOMPARE(answers.choices.contains(2), !selected.isEmpty());
        QCOMPARE(answers.answeredCount(), selected.isEmpty() ? 0 : 1);
        // value() gives an empty set when the position has no entry, so this line also serves the
        // rows that end with nothing selected.
        QCOMPARE(sorted(answers.choices.value(2)), selected);
        // Asks with the labels as the question spells them, while the selection is stored in upper
        // case. For the label a, isSelected() has to find the stored A.
        for (const QString& label : labels)
            QCOMPARE(answers.isSelected(2, label), selected.contains(label.toUpper()));
    }

    void answeredCountsDistinctPositions()
    {
        // This one question serves both positions that get a choice; answeredCount() goes by
        // positions, not by different questions.
        const Question q = choiceQuestion(QStringLiteral("multiple"), { QStringLiteral("A") });
        SessionAnswers answers;
        answers.toggleChoice(0, q, QStringLiteral("A"));
        answers.setMapping(1, { Pair { QStringLiteral("s"), QStringLiteral("t") } });
        answers.setMapping(3, { Pair { QStringLiteral("s"), QStringLiteral("t") } });
        // Position 0 has a choice, 1 and 3 have mappings. The next tap gives position 3 a choice
        // as well, so adding the sizes of the two containers would yield 4 where 3 positions are
        // answered.
        QCOMPARE(answers.answeredCount(), 3);
        answers.toggleChoice(3, q, QStringLiteral("A")); // same position twice counts once
        QCOMPARE(answers.answeredCount(), 3);

        // Every source taken back: no answer, as a cleared selection.
        answers.setMapping(1, {});
        // The entry itself must be gone, not just emptied. Position 1 drops out and 0 and 3
        // remain, which makes two.
        QVERIFY(!answers.mappings.contains(1));
        QCOMPARE(answers.answeredCount(), 2);
        // Position 2 never had an entry, and an empty report must not create one.
        answers.setMapping(2, {}); // a first report that is already empty
        QCOMPARE(answers.answeredCount(), 2);
    }

    void normalisesAnswers_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("expected");
        // U+3000 is the ideographic space. It has to be trimmed like an ordinary blank, so this
        // label becomes A and sorts ahead of B.
        QTest::newRow("trim, upper, sort") << QStringList { QStringLiteral(" b"), QStringLiteral("a\u3000") }
                                           << QStringList { QStringLiteral("A"), QStringLiteral("B") };
        // U+FEFF is not a space to QChar::isSpace(), yet a label made of it alone has to count as
        // blank. The other two both become C and leave one entry.
        QTest::newRow("blanks dropped, repeats merged") << QStringList { QStringLiteral("\uFEFF"),
            QStringLiteral("c"), QStringLiteral(" C ") } << QStringList { QStringLiteral("C") };
        // Sorting is by text and not by number: "10" comes before "9" because 1 precedes 9. Digits
        // come before letters, and B before the longer B1.
        QTest::newRow("sorted by character code") << QStringList { QStringLiteral("b"), QStringLiteral("B1"),
            QStringLiteral("10"), QStringLiteral("9") }
                                                  << QStringList { QStringLiteral("10"), QStringLiteral("9"),
                                                         QStringLiteral("B"), QStringLiteral("B1") };
    }
    void normalisesAnswers()
    {
        QFETCH(QStringList, labels);
        QFETCH(QStringList, expected);
        QCOMPARE(normalisedAnswers(labels), expected);
    }

    void normalisesMapping()
    {
        // Covers each rule once: both sides are trimmed and upper-cased, a pair with a blank
        // target (s2) or a blank source (the one to t3) is dropped, and a source that appears
        // twice keeps its later target.
        const BoxMapping mapping { Pair { QStringLiteral(" s1"), QStringLiteral("t1 ") },
            Pair { QStringLiteral("s2"), QStringLiteral(" ") },
            Pair { QStringLiteral(""), QStringLiteral("t3") },
            Pair { QStringLiteral("s3"), QStringLiteral("t3") },
            Pair { QStringLiteral("S1"), QStringLiteral("t9") } };
        // S1 first gets T1 and then T9 from the last pair. It still stands before S3, although its
        // final target arrives last.
        const BoxMapping expected { Pair { QStringLiteral("S1"), QStringLiteral("T9") },
            Pair { QStringLiteral("S3"), QStringLiteral("T3") } };
        QCOMPARE(normalisedMapping(mapping), expected);
    }

    void mapEquality_data()
    {
        QTest::addColumn<BoxMapping>("a");
        QTest::addColumn<BoxMapping>("b");
        QTest::addColumn<bool>("equal");
        const Pair ax { QStringLiteral("A"), QStringLiteral("X") };
        const Pair by { QStringLiteral("B"), QStringLiteral("Y") };
        const Pair bx { QStringLiteral("B"), QStringLiteral("X") };
        QTest::newRow("order does not matter") << BoxMapping { ax, by } << BoxMapping { by, ax } << true;
        QTest::newRow("both empty") << BoxMapping {} << BoxMapping {} << true;
        // Both sides have the sources A and B, so comparing sources or sizes is not enough; B
        // leads to X on one side and to Y on the other.
        QTest::newRow("other value") << BoxMapping { ax, bx } << BoxMapping { ax, by } << false;
        QTest::newRow("one more in a") << BoxMapping { ax, by } << BoxMapping { ax } << false;
        // The mirror of the row above. A check that only looked up the pairs of a in b would find
        // A to X and miss the extra B.
        QTest::newRow("one more in b") << BoxMapping { ax } << BoxMapping { ax, by } << false;
    }
    void mapEquality()
    {
        QFETCH(BoxMapping, a);
        QFETCH(BoxMapping, b);
        QFETCH(bool, equal);
        QCOMPARE(mapEquals(a, b), equal);
    }

    void scoresChoiceQuestions_data()
    {
        QTest::addColumn<QStringList>("correct");
        QTest::addColumn<QStringList>("selected"); // empty: nothing given
        QTest::addColumn<bool>("expected");
        const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
        // The selection is a set, so the order of the taps plays no part in the verdict.
        QTest::newRow("exact set") << QStringList { a, c } << QStringList { c, a } << true;
        // There is no partial credit: one label too few fails the question, and so does one too
        // many in the next row.
        QTest::newRow("one missing") << QStringList { a, c } << QStringList { a } << false;
        QTest::newRow("one too many") << QStringList { a, c } << QStringList { a, b, c } << false;
        QTest::newRow("nothing selected") << QStringList { a } << QStringList {} << false;
        // The question's own labels are cleaned before the comparison: " b" and "a" become A and
        // B, which equals the selection.
        QTest::newRow("stored labels normalised")
            << QStringList { QStringLiteral(" b"), QStringLiteral("a") } << QStringList { a, b } << true;
        // Two empty sets are equal, so a question that names no correct label counts as right when
        // left alone, and as wrong once something is picked.
        QTest::newRow("no correct labels, nothing selected") << QStringList {} << QStringList {} << true;
        QTest::newRow("no correct labels, one selected") << QStringList {} << QStringList { a } << false;
        // The blank label is dropped, leaving just A to be matched. If it were kept, no selection
        // could equal the correct set.
        QTest::newRow("blank correct label ignored")
            << QStringList { a, QStringLiteral(" ") } << QStringList { a } << true;
    }
    void scoresChoiceQuestions()
    {
        QFETCH(QStringList, correct);
        QFETCH(QStringList, selected);
        QFETCH(bool, expected);
        const Question q = choiceQuestion(QStringLiteral("multiple"), {}, correct);
        const QSet<QString> set(selected.cbegin(), selected.cend());
        // A null pointer means the position has no entry, which is how an unanswered question
        // reaches the scoring. It must be treated like an empty set. The last argument is for drag
        // and drop and stays null here.
        QCOMPARE(isCorrect(q, selected.isEmpty() ? nullptr : &set, nullptr), expected);
    }

    void scoresDragDrop_data()
    {
        QTest::addColumn<BoxMapping>("expectedMapping");
        QTest::addColumn<BoxMapping>("placed");
        // Tells an empty mapping that was reported from none at all: true passes a pointer to the
        // mapping, false passes null.
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("correct");
        const Pair ax { QStringLiteral("A"), QStringLiteral("X") };
        const Pair by { QStringLiteral("B"), QStringLiteral("Y") };
        const Pair cx { QStringLiteral("C"), QStringLiteral("X") };
        QTest::newRow("same mapping") << BoxMapping { ax, by } << BoxMapping { by, ax } << true << true;
        // " a" to "x " and b to y become A to X and B to Y, so the placed mapping equals the
        // expected one.
        QTest::newRow("case and blanks differ")
            << BoxMapping { ax, by }
            << BoxMapping { Pair { QStringLiteral(" a"), QStringLiteral("x ") },
                   Pair { QStringLiteral("b"), QStringLiteral("y") } }
            << true << true;
        // A and B are placed right, but the extra source C makes the mappings differ and the whole
        // question wrong.
        QTest::newRow("one extra source")
            << BoxMapping { ax, by } << BoxMapping { ax, by, cx } << true << false;
        // With a mapping to fulfil, a missing report is an ordinary wrong answer.
        QTest::newRow("nothing reported") << BoxMapping { ax } << BoxMapping {} << false << false;
        // Without a mapping the question is met by placing nothing, as a
        // choice question without correct labels is by picking nothing.
        QTest::newRow("empty mapping, nothing placed") << BoxMapping {} << BoxMapping {} << true << true;
        // The null pointer must give the same verdict as the empty mapping in the row before.
        QTest::newRow("empty mapping, nothing reported") << BoxMapping {} << BoxMapping {} << false << true;
        QTest::newRow("empty mapping, one placed") << BoxMapping {} << BoxMapping { ax } << true << false;
        // The blank source is dropped, which leaves nothing placed against nothing expected.
        QTest::newRow("empty mapping, only blank labels placed")
            << BoxMapping {} << BoxMapping { Pair { QStringLiteral(" "), QStringLiteral("X") } } << true
            << true;
        // The same rule on the question's side: its only pair has a blank source, so nothing is
        // expected and no report is needed.
        QTest::newRow("blank key mapping, nothing reported")
            << BoxMapping { Pair { QStringLiteral(" "), QStringLiteral("X") } } << BoxMapping {} << false
            << true;
    }
    void scoresDragDrop()
    {
        QFETCH(BoxMapping, expectedMapping);
        QFETCH(BoxMapping, placed);
        QFETCH(bool, given);
        QFETCH(bool, correct);
        QCOMPARE(isCorrect(dragQuestion(expectedMapping), nullptr, given ? &placed : nullptr), correct);
    }

    // Through the whole submission: the first `score` of `total` questions
    // answered right.
    void percentAndPass_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("total");
        QTest::addColumn<qint64>("passMark");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<bool>("passed");
        // 139 / 200 is 69.5 %, rounded to 70. The pass decision uses the rounded value; the exact
        // one would miss the mark of 70.
        QTest::newRow("139 of 200 rounds up to pass") << 139 << 200 << qint64(70) << qint64(70) << true;
        // 12.5 becomes 13. Rounding halves to the even neighbour would give 12.
        QTest::newRow("1 of 8 half away from zero") << 1 << 8 << qint64(70) << qint64(13) << false;
        // 66.67 rounds to 67 and equals the mark, and reaching the mark is enough. The next row
        // raises the mark by one and fails with the same percentage.
        QTest::newRow("2 of 3 passes 67") << 2 << 3 << qint64(67) << qint64(67) << true;
        QTest::newRow("2 of 3 fails 68") << 2 << 3 << qint64(68) << qint64(67) << false;
        QTest::newRow("1 of 3") << 1 << 3 << qint64(70) << qint64(33) << false;
        QTest::newRow("7 of 10 reaches the mark") << 7 << 10 << qint64(70) << qint64(70) << true;
        // With a pass mark of 0 a score of 0 passes, since 0 reaches 0.
        QTest::newRow("nothing right") << 0 << 4 << qint64(0) << qint64(0) << true;
        QTest::newRow("all right") << 5 << 5 << qint64(100) << qint64(100) << true;
        // Exact halves that floating point puts just below the half (23 / 40 *
        // 100 is 57.49999999999999) still round up and reach the mark.
        QTest::newRow("23 of 40 is 57.5") << 23 << 40 << qint64(70) << qint64(58) << false;
        // The same score as in the row above, 57.5 rounded to 58, now against a mark it just
        // reaches. Losing the half would turn this pass into a fail.
        QTest::newRow("23 of 40 reaches 58") << 23 << 40 << qint64(58) << qint64(58) << true;
        QTest::newRow("46 of 80") << 46 << 80 << qint64(58) << qint64(58) << true;
        QTest::newRow("69 of 120") << 69 << 120 << qint64(58) << qint64(58) << true;
        QTest::newRow("92 of 160") << 92 << 160 << qint64(58) << qint64(58) << true;
        // 14.5 must go up to 15 and, in the next row, 28.5 to 29. Both would go down to the even
        // number under round-half-to-even.
        QTest::newRow("29 of 200 is 14.5") << 29 << 200 << qint64(15) << qint64(15) << true;
        QTest::newRow("57 of 200 is 28.5") << 57 << 200 << qint64(29) << qint64(29) << true;
        QTest::newRow("113 of 200 is 56.5") << 113 << 200 << qint64(57) << qint64(57) << true;
        QTest::newRow("115 of 200 is 57.5") << 115 << 200 << qint64(58) << qint64(58) << true;
        // Never built by a session; no division by zero.
        QTest::newRow("no questions") << 0 << 0 << qint64(0) << qint64(0) << true;
    }
    void percentAndPass()
    {
        QFETCH(int, score);
        QFETCH(int, total);
        QFETCH(qint64, passMark);
        QFETCH(qint64, percent);
        QFETCH(bool, passed);
        Exam exam;
        exam.passingScorePercent = passMark;
        QList<qsizetype> order;
        SessionAnswers answers;
        // A is the one correct label, so a single tap on A makes a position right. A position
        // without a tap is wrong, because the correct set is not empty.
        const Question q
            = choiceQuestion(QStringLiteral("single"), { QStringLiteral("A") }, { QStringLiteral("A") });
        for (int i = 0; i < total; ++i) {
            exam.questions.append(q);
            // Position and question index are the same here, so answering the first positions
            // answers the first questions.
            order.append(i);
            if (i < score)
                answers.toggleChoice(i, q, QStringLiteral("A"));
        }
        // The user name and the time are left empty, as this test reads neither back. In the "no
        // questions" row the order is empty, and the record still has to come out with 0 percent.
        const ResultRecord r = buildResult(exam, order, answers, QString(), QDateTime());
        QCOMPARE(r.score, qint64(score));
        QCOMPARE(r.total, qint64(total));
        QCOMPARE(r.percent, percent);
        QCOMPARE(r.passed, passed);
        // The helper on its own must agree with the percentage stored in the record.
        QCOMPARE(roundedPercent(score, total), percent);
    }

    void detailEntryJson_data()
    {
        QTest::addColumn<bool>("dragdrop");
        // An empty list means that the entry has no tags key at all, as the first two expected
        // strings show.
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("expected");
        // The text is compared in full, so key order and escaping count. The selected and correct
        // labels come out normalised and sorted, while the choices keep their stored order and
        // case, b before a. The accented letter stays as it is; quotes, newline and tab are
        // escaped.
        QTest::newRow("choice") << false << QStringList()
                                << QStringLiteral(
                                       "{\"number\":3,\"type\":\"multiple\",\"status\":\"correct\","
                                       "\"question\":\"Say \\\"hi\\\"\\nnow\","
                                       "\"selected\":[\"A\",\"B\"],\"correct\":[\"A\",\"B\"],"
                                       "\"choices\":[{\"label\":\"b\",\"text\":\"B\u00e9\"},"
                                       "{\"label\":\"a\",\"text\":\"Tab\\there\"}],"
                                       "\"explanation\":\"\"}");
        // A drag and drop entry has the two maps in place of selected, correct and choices. The
        // sources keep the order in which they were placed, S2 before S1. The status is wrong
        // because S1 went to T2 and not to T1, and S2 is one source too many.
        QTest::newRow("dragdrop") << true << QStringList()
                                  << QStringLiteral(
                                         "{\"number\":3,\"type\":\"dragdrop\",\"status\":\"wrong\","
                                         "\"question\":\"Say \\\"hi\\\"\\nnow\","
                                         "\"selectedMap\":{\"S2\":\"T1\",\"S1\":\"T2\"},"
                                         "\"correctMap\":{\"S1\":\"T1\"},"
                                         "\"explanation\":\"Because\\\\so\"}");
        // As stored: neither trimmed nor upper-cased, and last.
        QTest::newRow("tagged") << false << QStringList { QStringLiteral("net"), QStringLiteral(" Layer 2") }
                                << QStringLiteral(
                                       "{\"number\":3,\"type\":\"multiple\",\"status\":\"correct\","
                                       "\"question\":\"Say \\\"hi\\\"\\nnow\","
                                       "\"selected\":[\"A\",\"B\"],\"correct\":[\"A\",\"B\"],"
                                       "\"choices\":[{\"label\":\"b\",\"text\":\"B\u00e9\"},"
                                       "{\"label\":\"a\",\"text\":\"Tab\\there\"}],"
                                       "\"explanation\":\"\",\"tags\":[\"net\",\" Layer 2\"]}");
    }
    void detailEntryJson()
    {
        QFETCH(bool, dragdrop);
        QFETCH(QStringList, tags);
        QFETCH(QString, expected);
        Question q;
        QSet<QString> selected;
        BoxMapping placed;
        if (dragdrop) {
            q = dragQuestion({ Pair { QStringLiteral("s1"), QStringLiteral("t1") } });
            q.explanation = QStringLiteral("Because\\so");
            // The blank after s2 and the lower case have to be gone in selectedMap, which shows
            // that the placed pairs are normalised on their way into the entry.
            placed = { Pair { QStringLiteral("s2 "), QStringLiteral("t1") },
                Pair { QStringLiteral("s1"), QStringLiteral("t2") } };
        } else {
            // No labels are passed because the choices are set by hand just below, with texts that
            // need escaping.
            q = choiceQuestion(QStringLiteral("multiple"), {}, { QStringLiteral(" b"), QStringLiteral("a") });
            q.choices = { Choice { QStringLiteral("b"), QStringLiteral("B\u00e9"), {}, {} },
                Choice { QStringLiteral("a"), QStringLiteral("Tab\there"), {}, {} } };
            // The set gives no order of its own, so the A, B in the expected text can only come
            // from sorting.
            selected = { QStringLiteral("B"), QStringLiteral("A") };
        }
        // Replaces the helper's text with one that holds quotes and a newline. The newline has to
        // leave as an escape, since a record separates its entries by newlines and a raw one would
        // cut this entry in two.
        q.text = QStringLiteral("Say \"hi\"\nnow");
        q.tags = tags;
        // Both answers are passed for either type, and the question's type decides which one is
        // written. The first argument is the number shown in the entry.
        const QString json = QString::fromStdString(detailEntry(3, q, &selected, &placed).dump());
        QCOMPARE(json, expected);
    }

    void buildsRecord()
    {
        Exam exam;
        exam.title = QStringLiteral("Networks");
        for (int i = 0; i < 5; ++i) {
            Question q = choiceQuestion(QStringLiteral("single"),
                { QStringLiteral("A"), QStringLiteral("B") }, { QStringLiteral("A") });
            q.text = QStringLiteral("Q") + QString::number(i + 1);
            exam.questions.append(q);
        }
        // The fourth question becomes a drag and drop one and loses the text Q4; its detail line
        // reads "Match".
        exam.questions[3] = dragQuestion({ Pair { QStringLiteral("s"), QStringLiteral("t") } });
        // Positions meet questions 5, 2, 4 in that order.
        const QList<qsizetype> order { 4, 1, 3 };
        SessionAnswers answers;
        // Answers go by position in the order, not by index in the exam: position 0 shows
        // questions[4]. The lower-case a is stored as A and is right.
        answers.toggleChoice(0, exam.questions[4], QStringLiteral("a"));
        // B is wrong, as A is the correct label of every choice question here.
        answers.toggleChoice(1, exam.questions[1], QStringLiteral("B"));
        // S to T equals the stored s to t once both are normalised, which makes this the second
        // right answer.
        answers.setMapping(2, { Pair { QStringLiteral("S"), QStringLiteral("T") } });
        // The 999 milliseconds must be cut off and not rounded up: the expected time ends in 09,
        // not 10.
        const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9, 999));
        const ResultRecord r = buildResult(exam, order, answers, QStringLiteral("ann"), at);

        QCOMPARE(r.username, QStringLiteral("ann"));
        QCOMPARE(r.examTitle, QStringLiteral("Networks"));
        QCOMPARE(r.score, qint64(2));
        QCOMPARE(r.total, qint64(3));
        // 2 / 3 is 66.67 %, rounded to 67.
        QCOMPARE(r.percent, qint64(67));
        // The exam keeps its default pass mark, so this expectation holds only while that default
        // is above 67.
        QCOMPARE(r.passed, false);
        QCOMPARE(r.timestamp, QStringLiteral("2024-03-05 14:07:09"));
        // One line per question, joined without a trailing newline; a newline at the end would
        // make split() return a fourth, empty part.
        const QStringList lines = r.details.split(u'\n');
        QCOMPARE(lines.size(), 3);
        // The number counts from 1 in the order asked, while the text comes from the question
        // behind it, so number 1 carries Q5. Just the start of each line is compared here;
        // detailEntryJson() covers whole entries.
        const QStringList starts {
            QStringLiteral("{\"number\":1,\"type\":\"single\",\"status\":\"correct\",\"question\":\"Q5\""),
            QStringLiteral("{\"number\":2,\"type\":\"single\",\"status\":\"wrong\",\"question\":\"Q2\""),
            QStringLiteral(
                "{\"number\":3,\"type\":\"dragdrop\",\"status\":\"correct\",\"question\":\"Match\"")
        };
        for (int i = 0; i < 3; ++i)
            QVERIFY2(lines[i].startsWith(starts[i]), qPrintable(lines[i]));
    }

    void timestampUsesTwentyFourHourClock()
    {
        Exam exam;
        exam.questions.append(choiceQuestion(QStringLiteral("single"), {}));
        // Hour 23 would read 11 on a twelve-hour clock. The year 987 and the single-digit minutes
        // and seconds show that each field is padded with zeros to its full width.
        const QDateTime at(QDate(987, 12, 31), QTime(23, 0, 5));
        QCOMPARE(
            buildResult(exam, { 0 }, {}, QString(), at).timestamp, QStringLiteral("0987-12-31 23:00:05"));
    }
};

// Runs the tests without creating any application object, so nothing added here can count on an
// event loop or on qApp. The moc file is included below because the Q_OBJECT class is defined in
// this source file.
QTEST_APPLESS_MAIN(TstScoring)
#include "tst_scoring.moc"
