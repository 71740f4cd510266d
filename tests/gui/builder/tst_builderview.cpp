/*
 * Drives the exam builder page with simulated mouse and key events and checks what reaches the
 * exam, the list model, the undo history and two callback counters. Before each test and each data
 * row the fixture resets the exam to three numbered questions, and the test may change them before
 * build() opens the page on that same exam. Helpers then find widgets by object name, so those
 * names are part of what is tested. Checks compare the exam's own data with what the model reports
 * for its rows. Two tests skip the page and call the row delegate's static text and badge
 * functions directly.
 */
#include "core/model/Exam.h"
#include "gui/builder/BuilderView.h"
#include "gui/builder/QuestionEditorDialog.h"
#include "gui/builder/QuestionListModel.h"
#include "gui/builder/QuestionRowDelegate.h"
#include "support/FakeServices.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace quizmoor;
using namespace quizmoor::test;

namespace {

// Builds a single-choice question with choices A and B, of which B is correct. Its full value is
// known, so a test can compare a restored question against a freshly built one.
Question numbered(qint64 qnum, const QString& text)
{
    Question q(QStringLiteral("single"), text);
    q.qnum = qnum;
    q.choices = { Choice { QStringLiteral("A"), QStringLiteral("yes"), {}, {} },
        Choice { QStringLiteral("B"), QStringLiteral("no"), {}, {} } };
    q.correct = { QStringLiteral("B") };
    return q;
}

} // namespace

// Qt Test runs only the private slots as tests, so the helpers stay in the plain private section.
// Members are destroyed in reverse order: the tester goes first, then the view, then the exam and
// picker that the view was given.
class TstBuilderView : public QObject {
    Q_OBJECT

private:
    Exam m_exam;
    // Counts calls of the change callback, so a test can tell one change from several.
    int m_changes = 0;
    int m_saves = 0;
    FakeImagePicker m_picker;
    std::unique_ptr<BuilderView> m_view;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // Called by a test after it has set up m_exam, because the page is built on that object and
    // not on a copy made here. The tester is attached last, since it needs the list and its model
    // to exist.
    void build()
    {
        m_view = std::make_unique<BuilderView>(
            m_exam, [this] { ++m_changes; }, [this] { ++m_saves; }, &m_picker);
        m_view->resize(1000, 700);
        m_view->show();
        // The tests type and press shortcuts, which need a window that can hold keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        // Every insert, removal and edit below is checked against the rules of item models.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            list()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    QListView* list() const { return m_view->findChild<QListView*>(QStringLiteral("questionList")); }
    // Reads one role from every row through the model, as a view would, so the result can differ
    // from m_exam if the two fall out of step.
    QStringList column(int role) const
    {
        QStringList values;
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, 0).data(role).toString();
        return values;
    }
    QStringList badges() const { return column(QuestionListModel::BadgeRole); }
    // Reads the exam directly, bypassing the model; used with badges() it shows that data and rows
    // agree.
    QStringList texts() const
    {
        QStringList values;
        for (const Question& q : m_exam.questions)
            values << q.text;
        return values;
    }
    // The row buttons are reached by position: the delegate computes their rectangles from the
    // row's rectangle, and the click goes to the middle of one.
    void clickRow(int row, bool onDelete)
    {
        const QModelIndex index = list()->model()->index(row, 0);
        // A row scrolled out of sight has a rectangle outside the viewport, where a click would
        // miss it.
        list()->scrollTo(index);
        const QRect rect = list()->visualRect(index);
        const QRect button = onDelete ? QuestionRowDelegate::deleteButtonRect(rect)
                                      : QuestionRowDelegate::editButtonRect(rect);
        // visualRect() uses viewport coordinates, so the viewport has to receive the click and not
        // the list itself.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, button.center());
    }
    void click(const char* name)
    {
        QWidget* w = m_view->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(w, name);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // The editor that is open now.
    QuestionEditorDialog* editor() const
    {
        // A closed dialog can remain a child of the page for a while, so only a visible one
        // counts. The null result for none is what tests use to check that the editor has closed.
        const auto dialogs = m_view->findChildren<QuestionEditorDialog*>();
        for (QuestionEditorDialog* dialog : dialogs) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Gives null when no child has both this name and type T. Where the concrete class doesn't
    // matter, callers ask for a plain QWidget.
    template <class T> static T* in(QWidget* dialog, const char* name)
    {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }

private slots:
    void init()
    {
        m_exam = Exam();
        m_exam.questions = { numbered(1, QStringLiteral("First")), numbered(2, QStringLiteral("Second")),
            numbered(3, QStringLiteral("Third")) };
        m_changes = 0;
        m_saves = 0;
    }
    void cleanup()
    {
        // The tester watches the view's model, so it is dropped before the view.
        m_tester.reset();
        m_view.reset();
    }

    // The first question carries number 12 and shows it; the other two have none and show their
    // positions, 2 and 3. With no choices and no answers, the last summary ends right after
    // "Correct: ", including the space.
    void rowsShowNumberAndSummary()
    {
        Question multiple(QStringLiteral("multiple"), QStringLiteral("Pick two"));
        multiple.choices = { Choice { QStringLiteral("A"), QStringLiteral("a"), {}, {} },
            Choice { QStringLiteral("B"), QStringLiteral("b"), {}, {} },
            Choice { QStringLiteral("C"), QStringLiteral("c"), {}, {} } };
        multiple.correct = { QStringLiteral("A"), QStringLiteral("C") };
        m_exam.questions = { numbered(12, QStringLiteral("Numbered")), multiple,
            Question(QStringLiteral("dragdrop"), QStringLiteral("Drag")) };
        build();
        QCOMPARE(badges(), (QStringList { QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("3") }));
        QCOMPARE(column(QuestionListModel::SummaryRole),
            (QStringList { QStringLiteral("SINGLE • 2 choices • Correct: B"),
                QStringLiteral("MULTIPLE • 3 choices • Correct: A, C"),
                QStringLiteral("DRAGDROP • 0 choices • Correct: ") }));
    }

    // At most two lines come back, with an ellipsis on the second when text is left over. Spaces
    // at the end of a cut line go before the ellipsis is added, while leading and inner ones stay.
    void longTextIsCutToTwoLines()
    {
        const QFont font = QApplication::font();
        const QString longText = QStringLiteral("word ").repeated(200);
        const QStringList lines = QuestionRowDelegate::twoLines(longText, font, 300);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].endsWith(QChar(0x2026)));
        // A third paragraph is cut even when the second line is short.
        const QStringList paragraphs
            = QuestionRowDelegate::twoLines(QStringLiteral("one\ntwo\nthree"), font, 300);
        QCOMPARE(paragraphs, (QStringList { QStringLiteral("one"), QStringLiteral("two") + QChar(0x2026) }));
        QCOMPARE(QuestionRowDelegate::twoLines(QStringLiteral("short"), font, 300),
            QStringList { QStringLiteral("short") });
        // Code keeps its indentation and runs of spaces; markup is text.
        QCOMPARE(QuestionRowDelegate::twoLines(
                     QStringLiteral("<b>int</b>  f() {\n    return  0;  \n}"), font, 300),
            (QStringList {
                QStringLiteral("<b>int</b>  f() {"), QStringLiteral("    return  0;") + QChar(0x2026) }));
    }

    // One digit must give a circle, and four or more a wider shape. The last row is the lowest
    // qint64, whose 20 characters are the longest such a number can have.
    void badgeFitsItsNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("circle");
        QTest::newRow("7") << QStringLiteral("7") << true;
        QTest::newRow("1000") << QStringLiteral("1000") << false;
        QTest::newRow("12345") << QStringLiteral("12345") << false;
        QTest::newRow("-9223372036854775808") << QStringLiteral("-9223372036854775808") << false;
    }
    void badgeFitsItsNumber()
    {
        QFETCH(QString, number);
        QFETCH(bool, circle);
        const QFont font = QApplication::font();
        const QRect row(0, 0, 900, 80);
        const QRect badge = QuestionRowDelegate::badgeRect(row, number, font);
        // Measured in the badge's own font, because the width in the application font could
        // differ.
        const int textWidth = QFontMetrics(QuestionRowDelegate::badgeFont(font)).horizontalAdvance(number);
        // The whole number with room on both sides, never cut to "1…".
        QVERIFY2(badge.width() >= textWidth + 8,
            qPrintable(QStringLiteral("badge %1, text %2").arg(badge.width()).arg(textWidth)));
        // Equal width and height is what counts as a circle here.
        QCOMPARE(badge.width() == badge.height(), circle);
        QVERIFY(row.contains(badge));
    }

    void addAppendsANewQuestionAtTheEnd()
    {
        build();
        click("addQuestionButton");
        QuestionEditorDialog* dialog = editor();
        QVERIFY(dialog);
        // A new question: single choice, empty choices A and B, A correct.
        QCOMPARE(in<QLineEdit>(dialog, "choiceLabel0")->text(), QStringLiteral("A"));
        QCOMPARE(in<QLineEdit>(dialog, "choiceLabel1")->text(), QStringLiteral("B"));
        QVERIFY(in<QLineEdit>(dialog, "choiceText0")->text().isEmpty());
        // Read through the property system, so the test needs no knowledge of the button's class.
        QVERIFY(in<QWidget>(dialog, "choiceCorrect0")->property("checked").toBool());

        QTest::keyClicks(in<QPlainTextEdit>(dialog, "questionTextEdit"), QStringLiteral("Fourth"));
        QTest::keyClicks(in<QLineEdit>(dialog, "choiceText0"), QStringLiteral("Alpha"));
        QTest::mouseClick(in<QWidget>(dialog, "saveQuestionButton"), Qt::LeftButton);

        // Retries while events are processed, so the saved question may arrive after the click
        // returns.
        QTRY_COMPARE(m_exam.questions.size(), 4);
        QCOMPARE(m_exam.questions.last().text, QStringLiteral("Fourth"));
        QCOMPARE(m_exam.questions.last().correct, QStringList { QStringLiteral("A") });
        QCOMPARE(badges(),
            (QStringList {
                QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") }));
        // Saving a whole new question reports one change, however many keys were typed in the
        // editor.
        QCOMPARE(m_changes, 1);
    }

    void editReplacesInPlace()
    {
        build();
        clickRow(1, false);
        QuestionEditorDialog* dialog = editor();
        QVERIFY(dialog);
        // Nothing moves the cursor first, so the expected "Second edited" also requires the field
        // to open with its cursor after the existing text.
        QTest::keyClicks(in<QPlainTextEdit>(dialog, "questionTextEdit"), QStringLiteral(" edited"));
        QTest::mouseClick(in<QWidget>(dialog, "saveQuestionButton"), Qt::LeftButton);

        QTRY_COMPARE(m_exam.questions[1].text, QStringLiteral("Second edited"));
        QCOMPARE(texts(),
            (QStringList {
                QStringLiteral("First"), QStringLiteral("Second edited"), QStringLiteral("Third") }));
        QVERIFY(!m_exam.questions[1].qnum); // the editor gives no number: the row shows its position
        QCOMPARE(badges()[1], QStringLiteral("2"));
        QCOMPARE(m_changes, 1);

        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        // Undo brings back the complete old question, including number 2, which the edit had
        // dropped.
        QCOMPARE(m_exam.questions[1], numbered(2, QStringLiteral("Second")));
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<int>("row"); // -1: "Add Question"
        QTest::addColumn<QString>("dismiss");
        QTest::newRow("new, cancel") << -1 << QStringLiteral("cancelButton");
        QTest::newRow("new, close icon") << -1 << QStringLiteral("closeEditorButton");
        QTest::newRow("existing, cancel") << 1 << QStringLiteral("cancelButton");
        QTest::newRow("existing, close icon") << 0 << QStringLiteral("closeEditorButton");
    }
    void cancelChangesNothing()
    {
        QFETCH(int, row);
        QFETCH(QString, dismiss);
        // Copied before the page opens, so the comparison below also covers changes made merely by
        // opening it.
        const Exam before = m_exam;
        build();
        if (row < 0)
            click("addQuestionButton");
        else
            clickRow(row, false);
        QuestionEditorDialog* dialog = editor();
        QVERIFY(dialog);
        QTest::keyClicks(in<QPlainTextEdit>(dialog, "questionTextEdit"), QStringLiteral("changed"));
        QTest::keyClicks(in<QLineEdit>(dialog, "choiceText0"), QStringLiteral("changed"));
        QTest::mouseClick(dialog->findChild<QWidget*>(dismiss), Qt::LeftButton);

        QTRY_VERIFY(!editor());
        QCOMPARE(m_exam, before);
        QCOMPARE(m_changes, 0);
        // A cancelled edit must leave no step behind, or the next undo would appear to do nothing.
        QCOMPARE(m_view->undoStack()->count(), 0);
    }

    void deleteKeepsNumbersAndCanBeUndone()
    {
        build();
        clickRow(1, true);
        QCOMPARE(texts(), (QStringList { QStringLiteral("First"), QStringLiteral("Third") }));
        // The third question keeps its number 3 although it now sits in the second row; a badge
        // based on position would read 2.
        QCOMPARE(badges(), (QStringList { QStringLiteral("1"), QStringLiteral("3") }));
        QCOMPARE(m_changes, 1);
        QVERIFY(!editor()); // the click deleted without asking or editing

        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_exam.questions,
            (QList<Question> { numbered(1, QStringLiteral("First")), numbered(2, QStringLiteral("Second")),
                numbered(3, QStringLiteral("Third")) }));
        QCOMPARE(badges(), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
        // Undo counts as a change too: one for the deletion and one for taking it back.
        QCOMPARE(m_changes, 2);

        // Redo is pressed here as Ctrl+Shift+Z and in the title test as Ctrl+Y, so both shortcuts
        // are covered.
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(texts(), (QStringList { QStringLiteral("First"), QStringLiteral("Third") }));
    }

    void deletingEveryQuestionLeavesAnEmptyList()
    {
        build();
        for (int i = 0; i < 3; ++i)
            clickRow(0, true);
        QVERIFY(m_exam.questions.isEmpty());
        QCOMPARE(list()->model()->rowCount(), 0);
        click("addQuestionButton"); // still works on an empty exam
        QVERIFY(editor());
    }

    void titleTypingUpdatesTheExam()
    {
        build();
        auto* title = m_view->findChild<QLineEdit*>(QStringLiteral("examTitleField"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Untitled Exam"));
        title->setFocus();
        title->selectAll();
        QTest::keyClick(title, Qt::Key_Backspace);
        QTest::keyClicks(title, QStringLiteral(" Net "));
        QCOMPARE(m_exam.title, QStringLiteral(" Net ")); // not trimmed
        // Backspace on the selected title is one change and the five characters of " Net " are
        // five more.
        QCOMPARE(m_changes, 6); // one per keystroke
        // The cursor stays behind the fifth character, so updating the exam while typing must not
        // move it.
        QCOMPARE(title->cursorPosition(), 5);

        // The whole run of typing undoes in one step, also from inside the field.
        QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_exam.title, QStringLiteral("Untitled Exam"));
        QCOMPARE(title->text(), QStringLiteral("Untitled Exam"));
        QTest::keyClick(title, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m_exam.title, QStringLiteral(" Net "));
    }

    // A step recorded against rows the exam no longer has (the list was cut
    // behind the page) changes nothing and leaves the history.
    void stepsThatNoLongerFitAreDropped_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("add") << QStringLiteral("add");
        QTest::newRow("edit") << QStringLiteral("edit");
        QTest::newRow("delete") << QStringLiteral("delete");
    }
    // Each branch leaves exactly one step: an added fourth question, an edit of the third or a
    // deletion of the third. With the list then cut to one question, undoing would have to remove
    // index 3, restore index 2 or insert at index 2, and none of these exist any more.
    void stepsThatNoLongerFitAreDropped()
    {
        QFETCH(QString, step);
        build();
        if (step == QStringLiteral("delete")) {
            clickRow(2, true);
        } else {
            if (step == QStringLiteral("add"))
                click("addQuestionButton");
            else
                clickRow(2, false);
            QVERIFY(editor());
            QTest::keyClicks(in<QPlainTextEdit>(editor(), "questionTextEdit"), QStringLiteral("Fourth"));
            QTest::keyClicks(in<QLineEdit>(editor(), "choiceText0"), QStringLiteral("x"));
            QTest::mouseClick(in<QWidget>(editor(), "saveQuestionButton"), Qt::LeftButton);
        }
        QTRY_COMPARE(m_view->undoStack()->count(), 1);

        // Replaces the list directly, without telling the model or the undo stack.
        m_exam.questions = { numbered(1, QStringLiteral("Only")) };
        const Exam cut = m_exam;
        // Must be set before the undo. It also acts as a check, because Qt Test fails the test if
        // the expected warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer applies")));
        m_view->undoStack()->undo();
        QCOMPARE(m_exam, cut);
        // An ordinary undo would leave the count at 1 with the step ready for redo; 0 shows that
        // it was removed.
        QCOMPARE(m_view->undoStack()->count(), 0);
    }

    void bothSaveButtonsRunTheSaveAction_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save .exam") << QStringLiteral("saveExamButton");
        QTest::newRow("with embedded images") << QStringLiteral("saveEmbeddedButton");
    }
    // The save callback takes no arguments, so this checks that either button calls it once, and
    // that saving isn't reported as a change.
    void bothSaveButtonsRunTheSaveAction()
    {
        QFETCH(QString, button);
        build();
        QTest::mouseClick(m_view->findChild<QWidget*>(button), Qt::LeftButton);
        QCOMPARE(m_saves, 1);
        QCOMPARE(m_changes, 0);
    }
};

// Creates the application object that widgets need and runs the slots. The .moc include after it
// is required because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TstBuilderView)
#include "tst_builderview.moc"
