/*
 * Shows one stored result in a ReviewView next to an exam that holds only the first of its
 * questions, and walks through the entries with keys, buttons and the filter. init() prepares four
 * entries: a question still in the exam, two that are gone from it, and a line of plain text. The
 * tests then read labels and tiles by object name. Positions from current() and positions() count
 * from 0, while the text on screen counts from 1, so entry 2 reads "Question 3 of 4".
 */
#include "core/session/QuestionContent.h"
#include "core/session/Scoring.h"
#include "gui/exam/ChoiceTile.h"
#include "gui/results/ReviewView.h"
#include "gui/widgets/ElidedLabel.h"

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quizmoor;

namespace {

// A real picture of 40 by 20 pixels, encoded in memory, so that the view has something it can
// decode. The buffer has to be open for writing before the image is saved to it.
QByteArray pngBase64()
{
    QImage image(QSize(40, 20), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data().toBase64();
}

// B is right and A is wrong, so picking A makes a wrong entry and picking B a correct one. The
// explanation returns in the expected answer line "Correct: B  •  Layer five.".
Question choiceQuestion(const QString& text)
{
    Question q(QStringLiteral("single"), text);
    q.choices = { Choice { QStringLiteral("A"), QStringLiteral("Network"), {}, {} },
        Choice { QStringLiteral("B"), QStringLiteral("Session"), {}, {} } };
    q.correct = { QStringLiteral("B") };
    q.explanation = QStringLiteral("Layer five.");
    return q;
}

// The line an attempt stores for one position.
QString line(qsizetype number, const Question& question, const QSet<QString>& picked, bool flagged = false,
    const BoxMapping& mapping = {})
{
    // An empty selection is handed over as null, not as an empty set, while the mapping is passed
    // even when it is empty.
    ordered_json entry = detailEntry(number, question, picked.isEmpty() ? nullptr : &picked, &mapping);
    if (flagged)
        entry["flagged"] = true;
    // dump() without an indent writes a single line and escapes line breaks inside strings, so
    // entries can be joined with line breaks and told apart again.
    return QString::fromStdString(entry.dump());
}

} // namespace

class TstReviewView : public QObject {
    Q_OBJECT

private:
    Exam m_exam;
    // Stays available after init(), so a test can change the details and build a second view from
    // it.
    ResultRecord m_record;
    std::unique_ptr<ReviewView> m_view;

    // Gives null when nothing has that name. text() and answer() use the result unchecked, so call
    // them only for widgets the current entry shows.
    template <typename T = QWidget> T* find(const QString& name) const { return m_view->findChild<T*>(name); }
    QString text(const QString& name) const { return find<QLabel>(name)->text(); }
    QString answer() const { return find<ElidedLabel>(QStringLiteral("answerText"))->text(); }

private slots:
    // The exam still holds the first question, with pictures; the second
    // and the drag-and-drop one are gone from it; the last line is plain.
    void init()
    {
        Question kept = choiceQuestion(QStringLiteral("Which layer?"));
        kept.imageData = pngBase64();
        kept.answerImageData = pngBase64();
        Question gone = choiceQuestion(QStringLiteral("Gone?"));
        Question dragDrop(QStringLiteral("dragdrop"), QStringLiteral("Place them"));
        dragDrop.mapping = { { QStringLiteral("a"), QStringLiteral("2") } };
        m_exam = Exam();
        // Only the first question goes into the exam; the other two exist just in the stored
        // lines.
        m_exam.questions = { kept };
        m_record = ResultRecord();
        m_record.examTitle = QStringLiteral("Net");
        // Entry 0 is wrong (A picked, B right) and flagged, entry 1 is correct, entry 2 is wrong
        // (1 placed where 2 belongs) and flagged, and entry 3 is no JSON at all. The filter test
        // relies on this mix.
        m_record.details = QStringList { line(1, kept, { QStringLiteral("A") }, true),
            line(2, gone, { QStringLiteral("B") }),
            line(3, dragDrop, {}, true, { { QStringLiteral("a"), QStringLiteral("1") } }),
            QStringLiteral("Question 4 - saved as text") }
                               .join(u'\n');
        m_view = std::make_unique<ReviewView>(m_record, m_exam);
        m_view->resize(1280, 800);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void cleanup() { m_view.reset(); }

    // What was picked, what was right, and the answer line: from the exam
    // when it still holds the question, else from what the result stored.
    void showsEachEntryReadOnly()
    {
        QCOMPARE(text(QStringLiteral("reviewPosition")), QStringLiteral("Question 1 of 4"));
        QCOMPARE(text(QStringLiteral("reviewStatus")), QStringLiteral("Wrong"));
        QVERIFY(find(QStringLiteral("reviewFlagged"))->isVisible());
        auto* tileA = find<ChoiceTile>(QStringLiteral("choiceTile_A"));
        QVERIFY(tileA->isSelected());
        QVERIFY(!find<ChoiceTile>(QStringLiteral("choiceTile_B"))->isSelected());
        QCOMPARE(tileA->mark(), ChoiceMark::Wrong);
        QCOMPARE(find<ChoiceTile>(QStringLiteral("choiceTile_B"))->mark(), ChoiceMark::Correct);
        QVERIFY(find(QStringLiteral("questionPicture")));
        QVERIFY(find(QStringLiteral("answerPicture")));
        QCOMPARE(answer(), answerText(m_exam.questions.first()));
        // A click on a tile must change nothing, since the review only shows what was picked.
        QTest::mouseClick(tileA, Qt::LeftButton);
        QVERIFY(tileA->isSelected());

        QTest::keyClick(m_view.get(), Qt::Key_Right);
        QCOMPARE(text(QStringLiteral("reviewPosition")), QStringLiteral("Question 2 of 4"));
        QCOMPARE(text(QStringLiteral("reviewStatus")), QStringLiteral("Correct"));
        QVERIFY(!find(QStringLiteral("reviewFlagged"))->isVisible());
        // The exam has no such question, so the entry is unmatched: no picture is shown, and the
        // answer line comes from the stored choice and explanation.
        QCOMPARE(find(QStringLiteral("reviewEntry"))->property("matched").toBool(), false);
        QVERIFY(find<ChoiceTile>(QStringLiteral("choiceTile_B"))->isSelected());
        QVERIFY(!find(QStringLiteral("questionPicture")));
        QCOMPARE(answer(), QStringLiteral("Correct: B  •  Layer five."));

        QTest::mouseClick(find<QPushButton>(QStringLiteral("reviewNext")), Qt::LeftButton);
        QCOMPARE(text(QStringLiteral("reviewQuestionText")), QStringLiteral("Place them"));
        // The stored key is a lower case "a" and is shown as "A", in the picked mapping as well as
        // in the correct one.
        QCOMPARE(text(QStringLiteral("reviewMapping")), QStringLiteral("A → 1"));
        QCOMPARE(answer(), QStringLiteral("Correct mapping: A → 2"));

        QTest::keyClick(m_view.get(), Qt::Key_Right);
        QCOMPARE(text(QStringLiteral("reviewQuestionText")), QStringLiteral("Question 4 - saved as text"));
        // A plain line holds no stored answer, so there is no answer panel.
        QVERIFY(!find(QStringLiteral("answerPanel")));
        QVERIFY(!find<QPushButton>(QStringLiteral("reviewNext"))->isEnabled());
        QTest::keyClick(m_view.get(), Qt::Key_Right);
        // Right on the last entry stays there: index 3 is the fourth of four.
        QCOMPARE(m_view->current(), 3);
    }

    // The filter narrows the positions and keeps the entry shown when it
    // can; the arrows stop at the ends, whatever has the focus.
    void filterAndMoves()
    {
        auto* filter = find<QComboBox>(QStringLiteral("reviewFilter"));
        QCOMPARE(filter->count(), 3);
        // Two steps lead to index 2, a wrong entry that the filter will keep.
        QTest::keyClick(m_view.get(), Qt::Key_Right);
        QTest::keyClick(m_view.get(), Qt::Key_Right);
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Down); // wrong only
        QCOMPARE(m_view->filter(), ReviewFilter::Wrong);
        QCOMPARE(m_view->positions(), (QList<qsizetype> { 0, 2 }));
        // Progress counts within the filtered entries, while the position keeps the number in the
        // whole result: index 2 is the second of {0, 2}, but still question 3 of 4.
        QCOMPARE(text(QStringLiteral("reviewProgress")), QStringLiteral("Q 2/2"));
        QCOMPARE(text(QStringLiteral("reviewPosition")), QStringLiteral("Question 3 of 4"));
        QTest::keyClick(filter, Qt::Key_Left);
        QCOMPARE(text(QStringLiteral("reviewPosition")), QStringLiteral("Question 1 of 4"));
        QTest::keyClick(filter, Qt::Key_Left);
        QCOMPARE(m_view->current(), 0);
        QVERIFY(!find<QPushButton>(QStringLiteral("reviewPrevious"))->isEnabled());
        // The arrows were sent to the focused filter box, yet they moved between entries and left
        // its choice alone.
        QCOMPARE(m_view->filter(), ReviewFilter::Wrong);

        // Nothing kept: a note, and no way to move.
        m_record.details = line(1, m_exam.questions.first(), { QStringLiteral("B") });
        // Replaces the view from init(). The filter pointer above belongs to the old one and must
        // not be used after this.
        m_view = std::make_unique<ReviewView>(m_record, m_exam);
        m_view->show();
        m_view->setFilter(ReviewFilter::Flagged);
        QVERIFY(find(QStringLiteral("reviewEmpty")));
        QCOMPARE(text(QStringLiteral("reviewProgress")), QStringLiteral("Q 0/0"));
        QVERIFY(!find<QPushButton>(QStringLiteral("reviewNext"))->isEnabled());
        // With no entry to go to, the keys only have to be taken without trouble; nothing is
        // compared afterwards.
        QTest::keyClick(m_view.get(), Qt::Key_Right);
        QTest::keyClick(m_view.get(), Qt::Key_Left);
    }

    void escapeAndCloseGoBack()
    {
        // The spy's count adds up, so 1 and then 2 means that Escape and the button each ask
        // exactly once.
        QSignalSpy closed(m_view.get(), &ReviewView::closeRequested);
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("reviewClose")), Qt::LeftButton);
        QCOMPARE(closed.size(), 2);
    }
};

// As this macro makes the application object, widgets can be created only once a test runs, not in
// static objects.
QTEST_MAIN(TstReviewView)
#include "tst_reviewview.moc"
