/*
 * Drives the exam-taking page with key and mouse events and checks three things: what its widgets
 * show, what its session holds and what it hands back through callbacks. init() resets the shared
 * exam, fakes and recorders, a test changes m_exam if it needs to, then build() creates the page
 * from it and startAs() begins an attempt. From then on events go to widgets found by object name,
 * while the page's callbacks fill m_snacks, m_submitted and m_exits. Time is moved by hand: a test
 * advances the fake clock and calls tick(). cleanup() destroys the page before the fakes it points
 * to are reset.
 */
#include "core/model/Exam.h"
#include "gui/exam/ChoiceTile.h"
#include "gui/exam/ExamView.h"
#include "gui/exam/NavigatorPanel.h"
#include "gui/exam/PictureDialog.h"
#include "gui/exam/QuestionPanel.h"
#include "gui/exam/TakeExamStartView.h"
#include "gui/exam/TakeExamView.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/PictureView.h"
#include "support/FakeServices.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace quizmoor;

namespace {

// Writes a one-colour image as PNG into a memory buffer and returns the file's bytes as base64, so
// picture tests need no file on disk.
QByteArray pngBase64(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data().toBase64();
}

// Builds each choice text from its label, so "B" gets "Choice B"; the shuffle test relies on this
// to tell that a badge and a text belong together. The correct labels are stored as given, without
// a check against the choices, which lets tests pass forms such as " a" or "c".
Question choiceQuestion(const QString& qtype, const QString& text, QStringList labels, QStringList correct)
{
    Question q;
    q.qtype = qtype;
    q.text = text;
    for (const QString& label : labels) {
        Choice c;
        c.label = label;
        c.text = QStringLiteral("Choice ") + label;
        q.choices << c;
    }
    q.correct = correct;
    return q;
}

// Numbers the texts from 1, so position 0 holds "Question 1". Every question is single choice with
// A, B and C, and A is correct; a count of 0 gives an exam with a title and no questions.
Exam examOf(qsizetype count)
{
    Exam exam;
    exam.title = QStringLiteral("Net");
    for (qsizetype i = 0; i < count; ++i) {
        exam.questions << choiceQuestion(QStringLiteral("single"), QStringLiteral("Question %1").arg(i + 1),
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }, { QStringLiteral("A") });
    }
    return exam;
}

} // namespace

// Qt Test runs the private slots by name: for each test, or each row of its _data function, it
// calls init(), the test and cleanup(). The state below is therefore fresh for each row, and tests
// do not depend on their order.
class TstTakeExamView : public QObject {
    Q_OBJECT

private:
    // Six questions after init(). Changes belong before build(), which passes it to the page.
    Exam m_exam;
    test::FakeClock m_clock;
    // A test appends the reply to answers before the event that may ask. With hold set, the
    // callbacks gather in held instead, and the test calls them when it likes.
    test::FakeConfirmDialog m_confirm;
    QStringList m_snacks;
    // One record per submitted attempt, so its size shows both a missing and a doubled submission.
    QList<ResultRecord> m_submitted;
    int m_exits = 0;
    // Declared last, so it is destroyed first: the page holds pointers to m_clock and m_confirm,
    // and its callbacks write to the members above.
    std::unique_ptr<TakeExamView> m_page;

    // The default size is one where the layout is not compact and the navigator starts open; tests
    // that count on either use it. Sizing comes before show() so the page is first laid out at the
    // wanted size.
    void build(QSize size = QSize(1600, 900))
    {
        m_page = std::make_unique<TakeExamView>(
            m_exam, QStringLiteral("ann"),
            TakeExamView::Services {
                &m_clock, [this](const QString& text) { m_snacks << text; }, &m_confirm },
            [this] { ++m_exits; }, [this](const ResultRecord& r) { m_submitted << r; });
        m_page->resize(size);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    // Searches the whole tree under the page and gives null when nothing has that name and type.
    // Calling it again after a resize or a move picks up a widget that was built anew.
    template <typename T> T* find(const QString& name) const { return m_page->findChild<T*>(name); }
    // A missing label reads as an empty string, so a comparison fails with a readable message
    // instead of a null pointer being followed.
    QString text(const QString& labelName) const
    {
        auto* label = find<QLabel>(labelName);
        return label ? label->text() : QString();
    }
    // Needs build() first. The name is typed key by key into whatever the field holds, so a second
    // start in one test relies on the field being empty after an exit. The start may be refused;
    // callers check that themselves.
    void startAs(const QString& name)
    {
        QTest::keyClicks(m_page->startView()->nameEdit(), name);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("startExamButton")), Qt::LeftButton);
    }
    ExamView* examView() const { return m_page->examView(); }
    // Sends a bare press with the auto-repeat flag set on request, as a held key produces. It goes
    // to the widget with focus, as real keys do, or to the exam view when nothing has focus.
    void key(Qt::Key k, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(
            QApplication::focusWidget() ? QApplication::focusWidget() : examView(), &press);
    }
    // Finds the tile by its label and clicks 20 pixels in from the right edge at half height; a
    // tile 800 wide and 60 high is hit at (780, 30). A click on a tile's picture opens a dialog
    // instead of answering, so the point matters.
    void tapTile(const QString& label)
    {
        auto* tile = find<ChoiceTile>(QStringLiteral("choiceTile_") + label);
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() - 20, tile->height() / 2));
    }
    // Counted from 0 within the attempt, while the screen counts from 1: position 3 shows as Q:4.
    qsizetype position() const { return m_page->session().position(); }
    QListView* navigatorGrid() const { return find<QListView>(QStringLiteral("examNavigator")); }
    QWidget* navigatorPanel() const { return examView()->navigator(); }
    // Scrolls first, because the rectangle of a row out of sight, such as 199 of 200, lies outside
    // the viewport and a click there would miss. visualRect() is in viewport coordinates, hence
    // the click on the viewport rather than on the list.
    void clickCell(int row)
    {
        QListView* grid = navigatorGrid();
        const QModelIndex index = grid->model()->index(row, 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Reads a cell's state from its accessible description, for example "Question 2, unanswered,
    // flagged", so the test needs no pixels.
    QString cellText(int row) const
    {
        return navigatorGrid()->model()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
    }

private slots:
    // The application's look, as the exam view always runs under it: its
    // style sheet changes the sizes widgets take.
    void initTestCase() { ThemeController::instance().apply(QStringLiteral("normal"), false); }
    // Runs before each data row too, so nothing recorded by one row is counted in the next.
    void init()
    {
        m_exam = examOf(6);
        m_clock = test::FakeClock();
        m_confirm.answers.clear();
        m_confirm.requests.clear();
        // The late-answer test turns this on; left on, it would keep later tests' questions from
        // being answered.
        m_confirm.hold = false;
        m_confirm.held.clear();
        m_confirm.dismissals = 0;
        m_snacks.clear();
        m_submitted.clear();
        m_exits = 0;
    }
    // Runs after a failed test as well, so the old page is gone before init() changes the fakes
    // under it.
    void cleanup() { m_page.reset(); }

    // Each row spoils one condition and keeps the others good, so a refusal can be traced to that
    // condition.
    void startIsRefusedWithoutNameQuestionsOrUsableRange_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("snack");
        // Three spaces rather than an empty string: the name has to be judged after trimming.
        QTest::newRow("blank name") << 6 << QString() << QStringLiteral("   ")
                                    << QStringLiteral("Enter candidate name first");
        // An empty snack column means the start is refused without a message.
        QTest::newRow("no questions") << 0 << QString() << QStringLiteral("Ann") << QString();
        // "1,2," is refused as a whole; it is not read as 1 and 2 with the last comma dropped.
        QTest::newRow("trailing comma")
            << 6 << QStringLiteral("1,2,") << QStringLiteral("Ann")
            << QStringLiteral("The question range cannot be read. Fix it on the Settings page.");
    }
    void startIsRefusedWithoutNameQuestionsOrUsableRange()
    {
        QFETCH(int, questions);
        QFETCH(QString, range);
        QFETCH(QString, name);
        QFETCH(QString, snack);
        m_exam = examOf(questions);
        // Has to follow the assignment above, which replaces the whole exam and its range with it.
        m_exam.questionRange = range;
        build();
        startAs(name);
        QVERIFY(!m_page->session().isRunning());
        QVERIFY(m_page->startView() && m_page->startView()->isVisible());
        // Compares the whole list, so a second message, or one where none is due, fails as well.
        QCOMPARE(m_snacks, snack.isEmpty() ? QStringList() : QStringList { snack });
    }

    void keyboardMovesTogglesAndSubmits()
    {
        // Takes three of the six questions. Positions and totals count within that choice, which
        // is why the first one shows as Q:1 and the submitted total is 3.
        m_exam.questionRange = QStringLiteral("2-4");
        build();
        // The spaces around the name must be gone from both the candidate line and the submitted
        // record.
        startAs(QStringLiteral("  Ann  "));
        QVERIFY(examView());
        // Focus is in the exam view at once, without a click.
        QTRY_VERIFY(examView()->hasFocus());
        QCOMPARE(text(QStringLiteral("examPosition")), QStringLiteral("Q:1"));
        QCOMPARE(
            find<ElidedLabel>(QStringLiteral("examCandidate"))->text(), QStringLiteral("Candidate: Ann"));

        // At the first position the button is disabled and Left does nothing, so there is no wrap
        // to the end.
        QVERIFY(!find<QPushButton>(QStringLiteral("examPrevious"))->isEnabled());
        QTest::keyClick(examView(), Qt::Key_Left);
        QCOMPARE(position(), 0);

        QTest::keyClick(examView(), Qt::Key_Right);
        key(Qt::Key_Right, true); // held down: the repeat is ignored
        // The first Right moved from 0 to 1. Had the repeat counted as well, this would be 2.
        QCOMPARE(position(), 1);
        QCOMPARE(text(QStringLiteral("examProgress")), QStringLiteral("Q 2/3"));

        auto* answerBox = find<QWidget>(QStringLiteral("answerBox"));
        QVERIFY(!answerBox->isVisible());
        QTest::keyClick(examView(), Qt::Key_Space);
        QVERIFY(find<QWidget>(QStringLiteral("answerBox"))->isVisible());
        QCOMPARE(find<QPushButton>(QStringLiteral("examTopAnswer"))->text(), QStringLiteral("Hide Answer"));
        // B leaves the revealed answer in place, while A hides it just as Space showed it: the
        // letter keys are not taken as choice labels here.
        QTest::keyClick(examView(), Qt::Key_B);
        QVERIFY(find<QWidget>(QStringLiteral("answerBox"))->isVisible());
        QTest::keyClick(examView(), Qt::Key_A);
        QVERIFY(!find<QWidget>(QStringLiteral("answerBox"))->isVisible());
        // Moving hides a revealed answer.
        QTest::keyClick(examView(), Qt::Key_A);
        QTest::keyClick(examView(), Qt::Key_Left);
        QCOMPARE(position(), 0);
        QVERIFY(!find<QWidget>(QStringLiteral("answerBox"))->isVisible());

        // Two steps from position 0 reach 2, the last of three, where the button changes to
        // Submit. Arriving there submits nothing; that takes one more Right.
        QTest::keyClick(examView(), Qt::Key_Right);
        QTest::keyClick(examView(), Qt::Key_Right);
        QCOMPARE(find<QPushButton>(QStringLiteral("examNext"))->text(), QStringLiteral("Submit"));
        QCOMPARE(m_submitted.size(), 0);
        // No question was answered and no reply is queued, so this step counts on the fake dialog
        // going ahead when its answers are empty.
        QTest::keyClick(examView(), Qt::Key_Right);
        QCOMPARE(m_submitted.size(), 1);
        QCOMPARE(m_submitted.first().total, 3);
        // The username is the one build() passed in; the candidate is what was typed on the start
        // view. The two differ in case here, so a mix-up would show.
        QCOMPARE(m_submitted.first().username, QStringLiteral("ann"));
        QCOMPARE(m_submitted.first().candidate, QStringLiteral("Ann"));
        // Its identity in the shared results database.
        QVERIFY(!QUuid::fromString(m_submitted.first().id).isNull());
        QVERIFY(!m_page->session().isRunning());
    }

    // The top bar's Submit, the last position's Submit and Right ask while a
    // position is unanswered or flagged; Keep working leaves the attempt as
    // it was, with the keys still in the exam view.
    void submitAsksWhileSomethingIsOpen_data()
    {
        QTest::addColumn<QString>("trigger"); // top, bottom or key
        QTest::addColumn<QString>("open"); // what is left at the last position
        QTest::addColumn<bool>("answer"); // Submit or Keep working, if asked
        QTest::addColumn<QString>("detail"); // empty: not asked
        const QString unanswered = QStringLiteral("1 question is unanswered.");
        const QString flagged = QStringLiteral("1 question is flagged.");
        // The reply is false although no question is expected: if the page asked after all, the
        // attempt would stay open and the row would fail.
        QTest::newRow("top, nothing open") << "top" << QString() << false << QString();
        QTest::newRow("key, nothing open") << "key" << QString() << false << QString();
        QTest::newRow("top, unanswered, submit") << "top"
                                                 << "unanswered" << true << unanswered;
        QTest::newRow("bottom, flagged, keep working") << "bottom"
                                                       << "flagged" << false << flagged;
        QTest::newRow("key, unanswered, keep working") << "key"
                                                       << "unanswered" << false << unanswered;
        QTest::newRow("key, flagged, submit") << "key"
                                              << "flagged" << true << flagged;
    }
    // Answers the first of two questions and leaves the second, at the last position, as the row
    // says. One thing at most is open, so the detail text has the singular form and names one
    // reason.
    void submitAsksWhileSomethingIsOpen()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, open);
        QFETCH(bool, answer);
        QFETCH(QString, detail);
        m_exam = examOf(2);
        build();
        startAs(QStringLiteral("Ann"));
        tapTile(QStringLiteral("A"));
        QTest::keyClick(examView(), Qt::Key_Right);
        // A flagged question is answered too, so the flag is the one reason to ask. Only the
        // "unanswered" rows skip this tap.
        if (open != QStringLiteral("unanswered"))
            tapTile(QStringLiteral("B"));
        if (open == QStringLiteral("flagged"))
            QTest::mouseClick(find<QCheckBox>(QStringLiteral("examFlag")), Qt::LeftButton);

        // Captures by reference, so the change of answer further down takes effect in the second
        // call.
        auto submitOnce = [&] {
            // Queued before the event, since the reply may be wanted during it. When nothing is
            // asked it stays unused.
            m_confirm.answers << answer;
            if (trigger == QStringLiteral("key"))
                QTest::keyClick(examView(), Qt::Key_Right);
            else
                QTest::mouseClick(
                    find<QPushButton>(trigger == QStringLiteral("top") ? QStringLiteral("examTopSubmit")
                                                                       : QStringLiteral("examNext")),
                    Qt::LeftButton);
        };
        submitOnce();
        const bool asked = !detail.isEmpty();
        QCOMPARE(m_confirm.requests.size(), asked ? 1 : 0);
        // An attempt that is not asked about goes straight through; otherwise the reply decides.
        // For "bottom, flagged, keep working" asked is true and answer false, so this is false and
        // the session must still run.
        const bool submitted = !asked || answer;
        QCOMPARE(m_submitted.size(), submitted ? 1 : 0);
        QCOMPARE(m_page->session().isRunning(), !submitted);
        // Without a question the request list is empty, and first() below must not be called on
        // it.
        if (!asked)
            return;
        // A reference into the list. The second submitOnce() appends to that list and may move its
        // items, so request is not used after it.
        const ConfirmRequest& request = m_confirm.requests.first();
        QCOMPARE(request.question, QStringLiteral("Submit now?"));
        QCOMPARE(request.detail, detail);
        QCOMPARE(request.confirmLabel, QStringLiteral("Submit"));
        QCOMPARE(request.cancelLabel, QStringLiteral("Keep working"));
        if (submitted)
            return;
        QCOMPARE(position(), 1);
        // A flag does not lower the count: the flagged row has both questions answered and shows
        // 2/2.
        QCOMPARE(text(QStringLiteral("examAnswered")),
            open == QStringLiteral("unanswered") ? QStringLiteral("1/2 answered")
                                                 : QStringLiteral("2/2 answered"));
        QTRY_VERIFY(examView()->hasFocus());
        // The second try must ask again, because the open item is still there: an earlier Keep
        // working is not remembered as a reply.
        answer = true;
        submitOnce();
        QCOMPARE(m_confirm.requests.size(), 2);
        QCOMPARE(m_submitted.size(), 1);
    }

    void tilesFollowTheAnsweringRules_data()
    {
        QTest::addColumn<QString>("qtype");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("selected");
        const QStringList abc { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
        QTest::newRow("single replaces")
            << QStringLiteral("single") << abc << QStringList { QStringLiteral("A"), QStringLiteral("B") }
            << QStringList { QStringLiteral("B") };
        // A second tap on the chosen tile takes the choice back and leaves the question
        // unanswered.
        QTest::newRow("single clears")
            << QStringLiteral("single") << abc << QStringList { QStringLiteral("B"), QStringLiteral("B") }
            << QStringList();
        QTest::newRow("true/false like single")
            << QStringLiteral("truefalse") << QStringList { QStringLiteral("A"), QStringLiteral("B") }
            << QStringList { QStringLiteral("A"), QStringLiteral("B") }
            << QStringList { QStringLiteral("B") };
        // The taps give A, then A and B, then B alone.
        QTest::newRow("multiple toggles")
            << QStringLiteral("multiple") << abc
            << QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A") }
            << QStringList { QStringLiteral("B") };
        // Tapping "A" selects "a" as well, since the two count as one label when case is ignored.
        QTest::newRow("labels differing in case go together")
            << QStringLiteral("multiple")
            << QStringList { QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("B") }
            << QStringList { QStringLiteral("A") }
            << QStringList { QStringLiteral("a"), QStringLiteral("A") };
    }
    // Taps tiles by exact label and then reads which ones are selected, in the panel's order. The
    // tile pointers are taken once, before the taps, so this also needs the tiles to stay in place
    // while a question is being answered.
    void tilesFollowTheAnsweringRules()
    {
        QFETCH(QString, qtype);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, taps);
        QFETCH(QStringList, selected);
        m_exam.questions = { choiceQuestion(qtype, QStringLiteral("Q"), labels, {}) };
        build();
        startAs(QStringLiteral("Ann"));
        const QList<ChoiceTile*> tiles = examView()->questionPanel()->tiles();
        for (const QString& tap : taps) {
            for (ChoiceTile* tile : tiles) {
                // Case matters in this comparison: in the row with "a" and "A", the click has to
                // land on the second tile.
                if (tile->label() == tap) {
                    QTest::mouseClick(
                        tile, Qt::LeftButton, {}, QPoint(tile->width() - 20, tile->height() / 2));
                    break;
                }
            }
        }
        QStringList shown;
        for (ChoiceTile* tile : tiles) {
            if (tile->isSelected())
                shown << tile->label();
        }
        QCOMPARE(shown, selected);
        // A question counts as answered while at least one choice is selected, so clearing the
        // last one brings back 0/1.
        QCOMPARE(text(QStringLiteral("examAnswered")),
            QStringLiteral("%1/1 answered").arg(selected.isEmpty() ? 0 : 1));
        // The badge shows the label as stored.
        QCOMPARE(tiles.first()->findChild<QLabel*>(QStringLiteral("choiceBadge"))->text(), labels.first());
    }

    // The tiles stand in the session's shuffled order, each showing its own
    // stored label and text, and a tap answers with that label.
    void shuffledChoicesShowInTheSessionOrder()
    {
        const QStringList labels { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
            QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F") };
        m_exam.questions = { choiceQuestion(
            QStringLiteral("single"), QStringLiteral("Q"), labels, { QStringLiteral("D") }) };
        m_exam.shuffleChoices = true;
        build();
        startAs(QStringLiteral("Ann"));
        QList<ChoiceTile*> tiles = examView()->questionPanel()->tiles();
        // Sorted by vertical position, so the list is what a candidate reads from top to bottom,
        // whatever order the panel keeps its tiles in.
        std::sort(tiles.begin(), tiles.end(),
            [](const ChoiceTile* a, const ChoiceTile* b) { return a->y() < b->y(); });
        QStringList onScreen;
        for (ChoiceTile* tile : tiles) {
            const QString badge = tile->findChild<QLabel*>(QStringLiteral("choiceBadge"))->text();
            QCOMPARE(tile->findChild<QLabel*>(QStringLiteral("choiceText"))->text(),
                QStringLiteral("Choice ") + badge);
            onScreen << badge;
        }
        // The expected order is read from the session rather than fixed here, so the test holds
        // for whatever shuffle comes out, even one that leaves the choices as stored.
        QStringList sessionOrder;
        for (const Choice& choice : m_page->session().currentChoices())
            sessionOrder << choice.label;
        QCOMPARE(onScreen, sessionOrder);

        tapTile(QStringLiteral("D"));
        // The exam has one question, now answered and not flagged, so Right submits at once. A
        // score of 1 shows that the tap counted as D, the correct label, wherever D stood.
        QTest::keyClick(examView(), Qt::Key_Right);
        QCOMPARE(m_submitted.size(), 1);
        QCOMPARE(m_submitted.first().score, 1);
    }

    // Follows a one-minute limit down. A fresh attempt shows 0:59, not 1:00; after 1 second 59 are
    // left, after 59 seconds 1 is left, and after 59.5 the remaining half second rounds down to
    // zero and ends the attempt.
    void clockCountsDownAndSubmitsAtTimeOut()
    {
        m_exam.timeLimitMinutes = 1;
        build();
        startAs(QStringLiteral("Ann"));
        QCOMPARE(text(QStringLiteral("examTimeLeft")), QStringLiteral("Time Left: 0:59"));
        m_clock.advance(1);
        m_page->tick();
        QCOMPARE(text(QStringLiteral("examTimeLeft")), QStringLiteral("Time Left: 0:59"));
        // A late step is computed from the wall clock, not by counting steps.
        m_clock.advance(58);
        m_page->tick();
        QCOMPARE(text(QStringLiteral("examTimeLeft")), QStringLiteral("Time Left: 0:01"));
        // Half a second short of the full minute, yet enough to submit, because whole seconds left
        // are what counts.
        m_clock.current = m_clock.current.addMSecs(500);
        m_page->tick();
        QCOMPARE(m_submitted.size(), 1);
        QVERIFY(!m_page->session().isRunning());
        // The session can still be read after the attempt has ended.
        QCOMPARE(m_page->session().timeText(), QStringLiteral("0:00"));
        QVERIFY(m_confirm.requests.isEmpty()); // a time-out never asks
    }

    // Leaves answers, a flag and elapsed time behind, then checks that a reset clears them but
    // keeps the question order, and that an exit afterwards submits nothing.
    void resetAndExit()
    {
        build();
        startAs(QStringLiteral("Ann"));
        tapTile(QStringLiteral("A"));
        // Four steps lead to position 4, so one answer lies at the first question and the other,
        // with the flag, at the fifth.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(examView(), Qt::Key_Right);
        tapTile(QStringLiteral("B"));
        QTest::mouseClick(find<QCheckBox>(QStringLiteral("examFlag")), Qt::LeftButton);
        QVERIFY(find<QCheckBox>(QStringLiteral("examFlag"))->isChecked());
        QCOMPARE(text(QStringLiteral("examAnswered")), QStringLiteral("2/6 answered"));
        const QList<qsizetype> order = m_page->session().order();
        // The clock moves on first, so the reset is checked on an attempt that has been running
        // for a while.
        m_clock.advance(30);
        m_page->tick();

        // Two answers are given and no reply is queued, so the reset goes ahead by the fake
        // dialog's own default.
        QTest::mouseClick(find<QPushButton>(QStringLiteral("examTopReset")), Qt::LeftButton);
        QCOMPARE(position(), 0);
        QCOMPARE(text(QStringLiteral("examAnswered")), QStringLiteral("0/6 answered"));
        QCOMPARE(text(QStringLiteral("examTimeLeft")), QStringLiteral("Time Left: 0:00"));
        QCOMPARE(m_page->session().order(), order);
        // Walks back to the question that carried the flag, to see that the reset removed it there
        // and not just from view.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(examView(), Qt::Key_Right);
        QVERIFY(!find<QCheckBox>(QStringLiteral("examFlag"))->isChecked());

        QTest::mouseClick(find<QPushButton>(QStringLiteral("examBottomExit")), Qt::LeftButton);
        QCOMPARE(m_exits, 1);
        QVERIFY(m_submitted.isEmpty());
        // The start view must return with an empty name field; startAs() relies on that when a
        // test starts a second attempt.
        QTRY_VERIFY(m_page->startView() && m_page->startView()->isVisible());
        QVERIFY(m_page->startView()->nameEdit()->text().isEmpty());
    }

    // Reset and both Exit buttons ask once an answer is given, never on an
    // untouched attempt; Cancel leaves the attempt as it was.
    void resetAndExitAskOnceAnswered_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("answer"); // Reset / Exit or Cancel, if asked
        const QString reset = QStringLiteral("examTopReset");
        const QString topExit = QStringLiteral("examTopExit");
        const QString bottomExit = QStringLiteral("examBottomExit");
        // In the untouched rows the queued reply is a refusal, so the action can go through only
        // if nothing was asked.
        QTest::newRow("reset, untouched") << reset << false << false;
        QTest::newRow("reset, answered, cancel") << reset << true << false;
        QTest::newRow("reset, answered, reset") << reset << true << true;
        QTest::newRow("top exit, untouched") << topExit << false << false;
        QTest::newRow("bottom exit, answered, cancel") << bottomExit << true << false;
        QTest::newRow("top exit, answered, exit") << topExit << true << true;
    }
    void resetAndExitAskOnceAnswered()
    {
        QFETCH(QString, button);
        QFETCH(bool, answered);
        QFETCH(bool, answer);
        build();
        startAs(QStringLiteral("Ann"));
        // Moves off the first position so that a return to 0 after a reset can be seen. It also
        // shows that moving alone does not count as work to lose.
        QTest::keyClick(examView(), Qt::Key_Right);
        if (answered)
            tapTile(QStringLiteral("B"));
        m_confirm.answers << answer;
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);

        const bool isReset = button == QStringLiteral("examTopReset");
        QCOMPARE(m_confirm.requests.size(), answered ? 1 : 0);
        if (answered) {
            const ConfirmRequest& request = m_confirm.requests.first();
            QCOMPARE(request.question,
                isReset ? QStringLiteral("Reset the exam?") : QStringLiteral("Exit the exam?"));
            QCOMPARE(request.detail, QStringLiteral("Your answers will be lost."));
            QCOMPARE(request.confirmLabel, isReset ? QStringLiteral("Reset") : QStringLiteral("Exit"));
            QCOMPARE(request.cancelLabel, QStringLiteral("Cancel"));
        }
        // True when the button did its work: straight away on an untouched attempt, or after a
        // yes.
        const bool acted = !answered || answer;
        QCOMPARE(m_exits, !isReset && acted ? 1 : 0);
        // A reset keeps the session running whether or not it was carried out; an exit ends it
        // once carried out. For "top exit, answered, exit" both isReset and !acted are false, so
        // the session must have stopped.
        QCOMPARE(m_page->session().isRunning(), isReset || !acted);
        if (!m_page->session().isRunning())
            return;
        // Only resets and refused exits get this far. A reset that went ahead stands at 0, a
        // refused action still at 1.
        QCOMPARE(position(), acted ? 0 : 1);
        QCOMPARE(text(QStringLiteral("examAnswered")),
            answered && !acted ? QStringLiteral("1/6 answered") : QStringLiteral("0/6 answered"));
        QTRY_VERIFY(examView()->hasFocus());
    }

    // A question still open when the time runs out is answered too late:
    // the attempt was submitted once, and going ahead changes nothing.
    void aLateAnswerReachesNoEndedAttempt()
    {
        m_exam.timeLimitMinutes = 1;
        build();
        startAs(QStringLiteral("Ann"));
        // One answer makes Exit ask, and the five questions left open make Submit ask.
        tapTile(QStringLiteral("A"));
        m_confirm.hold = true;
        QTest::mouseClick(find<QPushButton>(QStringLiteral("examTopExit")), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("examTopSubmit")), Qt::LeftButton);
        QCOMPARE(m_confirm.held.size(), 2);
        QVERIFY(m_page->session().isRunning());
        // A copy, because the time-out empties held; the test needs the callbacks afterwards to
        // play a late reply.
        const QList<ConfirmDialog::Callback> late = m_confirm.held;
        // The full minute of the limit, so the next tick ends the attempt with both questions
        // still open.
        m_clock.advance(60);
        m_page->tick();
        QCOMPARE(m_submitted.size(), 1);
        // The open questions are closed, not left over the results.
        QCOMPARE(m_confirm.dismissals, 1);
        QVERIFY(m_confirm.held.isEmpty());
        // Says yes to Exit and to Submit after the end: neither a second record nor an exit may
        // follow.
        for (const ConfirmDialog::Callback& done : late)
            done(true);
        QCOMPARE(m_submitted.size(), 1);
        QCOMPARE(m_exits, 0);
        QVERIFY(m_page->startView() && m_page->startView()->isVisible());
    }

    void questionPictureEnlargesAndChoicePictureOpensAlone()
    {
        Question q = choiceQuestion(QStringLiteral("single"), QStringLiteral("Look"),
            { QStringLiteral("A"), QStringLiteral("B") }, { QStringLiteral("A") });
        q.imageData = pngBase64(QSize(1200, 600), Qt::darkCyan);
        // The path leads to no file, so a picture can appear only if the embedded data is used in
        // spite of a path being set.
        q.imagePath = QStringLiteral("/nonexistent/other.png");
        q.choices[1].imageData = pngBase64(QSize(200, 100), Qt::red);
        // The second question is there just to have somewhere to move to and come back from.
        m_exam.questions = { q, examOf(1).questions.first() };
        build();
        startAs(QStringLiteral("Ann"));
        PictureView* picture = examView()->questionPanel()->questionPicture();
        QVERIFY(picture);
        QTRY_VERIFY(picture->hasPicture());
        QCOMPARE(picture->height(), 180);
        QTest::mouseClick(picture, Qt::LeftButton);
        QTRY_COMPARE(picture->height(), 420);
        // Away and back: small again.
        QTest::keyClick(examView(), Qt::Key_Right);
        QTest::keyClick(examView(), Qt::Key_Left);
        // Fetched again, since the panel may have built a new picture view while the other
        // question was shown.
        picture = examView()->questionPanel()->questionPicture();
        QTRY_VERIFY(picture->hasPicture());
        QCOMPARE(picture->height(), 180);

        // Choosing A first makes a stray answer visible: on a single-choice question, a picture
        // click that counted as a tap on B would replace A.
        tapTile(QStringLiteral("A"));
        auto* choicePicture = find<ChoiceTile>(QStringLiteral("choiceTile_B"))->picture();
        QTRY_VERIFY(choicePicture->hasPicture());
        QTest::mouseClick(choicePicture, Qt::LeftButton);
        // The dialog can be found as soon as the click returns, so opening it must not block the
        // caller.
        auto* dialog = m_page->findChild<PictureDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->hasPicture());
        QVERIFY(m_page->session().isSelected(QStringLiteral("A")));
        QVERIFY(!m_page->session().isSelected(QStringLiteral("B")));
        // Closes the dialog, so that it is not left open over the page at the end of the test.
        dialog->reject();
    }

    void answerPanelShowsTheStoredAnswer()
    {
        Question q = choiceQuestion(QStringLiteral("multiple"), QStringLiteral("Q"),
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") },
            { QStringLiteral("A"), QStringLiteral("C") });
        q.explanation = QStringLiteral("Both carry data.");
        m_exam.questions = { q };
        build();
        startAs(QStringLiteral("Ann"));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("examBottomAnswer")), Qt::LeftButton);
        auto* answer = find<ElidedLabel>(QStringLiteral("answerText"));
        QVERIFY(answer->isVisible());
        // The correct labels are joined with a comma and a space, then come a bullet and the
        // explanation.
        QCOMPARE(answer->text(), QStringLiteral("Correct: A, C  •  Both carry data."));
        QCOMPARE(find<QWidget>(QStringLiteral("answerBox"))->height(), 120);
    }

    // A multiple-choice question says how many to pick, in plain helper
    // text between the question and its choices; other kinds say nothing.
    void multipleChoiceSaysHowMany()
    {
        // The second correct label is "c" while the choice is "C"; the hint must still count two.
        Question multiple = choiceQuestion(QStringLiteral("multiple"), QStringLiteral("Which carry data?"),
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") },
            { QStringLiteral("A"), QStringLiteral("c") });
        m_exam.questions = { multiple, examOf(1).questions.first() };
        build();
        startAs(QStringLiteral("Ann"));
        auto* hint = find<QLabel>(QStringLiteral("examChooseHint"));
        QVERIFY(hint);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("Choose 2"));
        QCOMPARE(hint->textFormat(), Qt::PlainText);
        // True when the upper widget's bottom edge is at or above the lower one's top, measured on
        // the screen because the two may have different parents. A widget from 100 to 150 passes
        // with one that starts at 150.
        const auto below = [](QWidget* upper, QWidget* lower) {
            return upper->mapToGlobal(QPoint(0, upper->height())).y() <= lower->mapToGlobal(QPoint(0, 0)).y();
        };
        QVERIFY(below(find<QWidget>(QStringLiteral("examQuestionTextBox")), hint));
        QVERIFY(below(hint, find<QWidget>(QStringLiteral("questionBody"))));
        const ExamLayout& layout = examView()->examLayout();
        QCOMPARE(hint->font().pixelSize(), layout.px(16));
        QCOMPARE(hint->palette().color(QPalette::WindowText),
            QColor::fromRgba(ThemeController::instance().scheme().onSurfaceVariant));

        QTest::keyClick(examView(), Qt::Key_Right);
        QTRY_COMPARE(position(), 1);
        // The label must be gone from the tree, not just hidden. The check is retried because a
        // replaced widget may be deleted a little later.
        QTRY_VERIFY(!find<QLabel>(QStringLiteral("examChooseHint")));
    }

    void textsShowAsWritten()
    {
        // Line breaks, indentation and a double space would be lost if the text were laid out as
        // HTML.
        const QString code = QStringLiteral("int f() {\n    return  0;\n}");
        // Tags and an entity must appear letter for letter. The format is checked besides the
        // text, because a label left to detect rich text would return the same string and still
        // draw it in bold.
        const QString markup = QStringLiteral("<b>S1</b>  &amp;  <i>S2</i>");
        m_exam = examOf(1);
        m_exam.questions[0].text = code;
        m_exam.questions[0].choices[0].text = markup;
        build();
        startAs(QStringLiteral("Ann"));
        auto* question = find<QLabel>(QStringLiteral("examQuestionText"));
        QCOMPARE(question->text(), code);
        QCOMPARE(question->textFormat(), Qt::PlainText);
        auto* choice = find<ChoiceTile>(QStringLiteral("choiceTile_A"))
                           ->findChild<QLabel*>(QStringLiteral("choiceText"));
        QCOMPARE(choice->text(), markup);
        QCOMPARE(choice->textFormat(), Qt::PlainText);
    }

    // Open by default only where the canvas shows unscaled; opened by hand it
    // fits the window whole, five cells a row, and 200 questions scroll.
    void navigatorFitsAndScrolls_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("openByDefault");
        QTest::newRow("1280x800, compact") << QSize(1280, 800) << false;
        // Wide enough not to be compact, but below 1600x900 and so scaled down, which is enough to
        // keep the navigator closed at the start.
        QTest::newRow("1550x880, scaled down") << QSize(1550, 880) << false;
        QTest::newRow("1600x900") << QSize(1600, 900) << true;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
    }
    void navigatorFitsAndScrolls()
    {
        QFETCH(QSize, window);
        QFETCH(bool, openByDefault);
        // Five cells a row make 40 rows, more than the panel can show at these sizes, so the
        // scroll bar must have a range.
        m_exam = examOf(200);
        build(window);
        startAs(QStringLiteral("Ann"));
        auto* button = find<QPushButton>(QStringLiteral("examNavigatorButton"));
        QCOMPARE(button->toolTip(), QStringLiteral("Navigator (N)"));
        QVERIFY(!button->icon().isNull());
        QCOMPARE(navigatorPanel()->isVisible(), openByDefault);
        QCOMPARE(button->isChecked(), openByDefault);
        // Where the panel starts closed, one click opens it, so the checks below run on an open
        // panel in every row.
        if (!openByDefault)
            QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(navigatorPanel()->isVisible());
        QVERIFY(button->isChecked());

        // Gives a widget's rectangle in page coordinates, so that widgets with different parents
        // can be compared.
        const auto inPage
            = [this](QWidget* w) { return QRect(w->mapTo(m_page.get(), QPoint(0, 0)), w->size()); };
        const QRect panel = inPage(navigatorPanel());
        QVERIFY(m_page->rect().contains(panel));
        // Nothing of the panel is squeezed out of it.
        for (const QString& name : { QStringLiteral("examNavigator"), QStringLiteral("examReviewFlagged"),
                 QStringLiteral("navigatorLegend") }) {
            auto* part = find<QWidget>(name);
            QVERIFY2(part->isVisible() && panel.contains(inPage(part)), qPrintable(name));
            // A layout short of room can press a widget below the size it needs while it stays
            // visible, so visibility alone is not enough.
            QVERIFY2(part->height() >= part->minimumSizeHint().height(), qPrintable(name));
        }
        QCOMPARE(find<QPushButton>(QStringLiteral("examReviewFlagged"))->height(),
            examView()->examLayout().px(44));
        // Nor is the panel on the question or the bottom bar.
        QVERIFY(!inPage(find<QWidget>(QStringLiteral("questionArea"))).intersects(panel));
        QVERIFY(!inPage(find<QWidget>(QStringLiteral("examBottomBar"))).intersects(panel));

        QListView* grid = navigatorGrid();
        const auto cellRect = [grid](int row) { return grid->visualRect(grid->model()->index(row, 0)); };
        // Cells 0 to 4 share a line and cell 5 starts the next one, which pins the row length at
        // five.
        QCOMPARE(cellRect(4).top(), cellRect(0).top());
        QVERIFY(cellRect(5).top() > cellRect(0).top());
        // The fifth cell has to be whole, not cut off at the right edge.
        QVERIFY(grid->viewport()->rect().contains(cellRect(4)));
        QVERIFY(grid->verticalScrollBar()->maximum() > 0);
        clickCell(199);
        QCOMPARE(position(), 199);
        QCOMPARE(text(QStringLiteral("examPosition")), QStringLiteral("Q:200"));
    }

    void navigatorMovesByClickAndKeys()
    {
        build();
        startAs(QStringLiteral("Ann"));
        QVERIFY(navigatorPanel()->isVisible());

        clickCell(3);
        QCOMPARE(position(), 3);
        // The session moves at once, while the question panel may follow a moment later, so this
        // check waits.
        QTRY_COMPARE(examView()->questionPanel()->position(), 3);
        QCOMPARE(text(QStringLiteral("examPosition")), QStringLiteral("Q:4"));
        // A click leaves the keys with the question.
        QVERIFY(examView()->hasFocus());
        QTest::keyClick(examView(), Qt::Key_Right);
        QCOMPARE(position(), 4);

        // Tab reaches the grid at the question shown; arrows walk the grid
        // alone, Enter and Space go to the focused cell.
        QTest::keyClick(examView(), Qt::Key_Tab);
        QListView* grid = navigatorGrid();
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(grid->currentIndex().row(), 4);
        QTest::keyClick(grid, Qt::Key_Right); // round to the second row
        // Right went from 4 to 5, Up goes back one row of five to 0, and Right lands on 1.
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().row(), 1);
        // Walking the grid moves its own cursor; the question shown stays at 4 until Enter is
        // pressed.
        QCOMPARE(position(), 4);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(position(), 1);
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Left); // at the first cell: stays in the grid
        QCOMPARE(position(), 1);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(position(), 0);
        // In the exam view Space reveals the answer; in the grid it opens the focused cell and
        // must not do both.
        QVERIFY(!m_page->session().showAnswer());
        // The exam's other keys still work from the grid; Escape hands the
        // keys back.
        QTest::keyClick(grid, Qt::Key_A);
        QVERIFY(m_page->session().showAnswer());
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(examView()->hasFocus());
        // A new scale builds the grid anew; the keys come back to the view.
        QTest::keyClick(examView(), Qt::Key_Tab);
        QTRY_VERIFY(navigatorGrid()->hasFocus());
        // Larger than 1600x900 both ways, by about 1.06 times, so the scale rises above 1.
        m_page->resize(1700, 950);
        QTRY_VERIFY(examView()->examLayout().scale > 1.0);
        QVERIFY(examView()->hasFocus());
        // The earlier pointer belongs to the grid that was replaced and must not be used any more.
        grid = navigatorGrid();

        // N and the button toggle; a closing panel gives the keys back.
        auto* button = find<QPushButton>(QStringLiteral("examNavigatorButton"));
        QTest::keyClick(examView(), Qt::Key_Tab);
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_N);
        QVERIFY(!navigatorPanel()->isVisible());
        QVERIFY(!button->isChecked());
        QVERIFY(examView()->hasFocus());
        QTest::keyClick(examView(), Qt::Key_N);
        QVERIFY(navigatorPanel()->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!navigatorPanel()->isVisible());
        // The candidate's choice outlasts a new scale, not the attempt.
        m_page->resize(1920, 1080);
        // 1920 / 1600 and 1080 / 900 both give 1.2.
        QTRY_COMPARE(examView()->examLayout().scale, 1.2);
        QVERIFY(!navigatorPanel()->isVisible());
        QVERIFY(!find<QPushButton>(QStringLiteral("examNavigatorButton"))->isChecked());
        // No question was answered, so the exit goes through without asking.
        QTest::mouseClick(find<QPushButton>(QStringLiteral("examTopExit")), Qt::LeftButton);
        QVERIFY(!m_page->session().isRunning());
        startAs(QStringLiteral("Ann"));
        // The panel was closed by hand in the last attempt; the new one starts from the default
        // for this window size, which is open.
        QVERIFY(navigatorPanel()->isVisible());
    }

    // Flags positions 1 and 4 and ends at 5, so the first press of the review button has to wrap
    // round to reach a flag.
    void reviewFlaggedWalksTheFlagsInOrder()
    {
        build();
        startAs(QStringLiteral("Ann"));
        auto* review = find<QPushButton>(QStringLiteral("examReviewFlagged"));
        // Disabled while no question is flagged, so there is nowhere it could lead.
        QVERIFY(!review->isEnabled());
        // Fetched once and used at several positions, so the check box has to outlast a change of
        // question and show the flag of the current one.
        auto* flag = find<QCheckBox>(QStringLiteral("examFlag"));
        tapTile(QStringLiteral("A"));
        QTest::keyClick(examView(), Qt::Key_Right);
        QTest::mouseClick(flag, Qt::LeftButton);
        QTest::keyClick(examView(), Qt::Key_Right);
        QTest::keyClick(examView(), Qt::Key_Right);
        QTest::keyClick(examView(), Qt::Key_Right);
        QTest::mouseClick(flag, Qt::LeftButton);
        QTest::keyClick(examView(), Qt::Key_Right);
        QCOMPARE(position(), 5);
        QVERIFY(review->isEnabled());
        QCOMPARE(cellText(0), QStringLiteral("Question 1, answered"));
        QCOMPARE(cellText(1), QStringLiteral("Question 2, unanswered, flagged"));
        QCOMPARE(cellText(5), QStringLiteral("Question 6, unanswered, current"));

        QList<qsizetype> walked;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(review, Qt::LeftButton);
            walked << position();
        }
        // From 5 the search wraps to 1, goes on to 4 and wraps to 1 again.
        QCOMPARE(walked, (QList<qsizetype> { 1, 4, 1 }));
        QCOMPARE(cellText(1), QStringLiteral("Question 2, unanswered, flagged, current"));
        QTRY_COMPARE(examView()->questionPanel()->position(), 1);
        QVERIFY(flag->isChecked());
        // With the flag at 1 removed, 4 is the one left; clearing that too disables the button
        // again.
        QTest::mouseClick(flag, Qt::LeftButton);
        QTest::mouseClick(review, Qt::LeftButton);
        QCOMPARE(position(), 4);
        QTest::mouseClick(flag, Qt::LeftButton);
        QVERIFY(!review->isEnabled());
    }

    // Revealing marks every correct choice and a chosen wrong one, without
    // moving the tiles' text; hiding takes the marks away.
    void revealMarksTheChoices()
    {
        // The correct labels " a" and "c " must match A and C, with spaces and case ignored.
        m_exam.questions = { choiceQuestion(QStringLiteral("multiple"), QStringLiteral("Q"),
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") },
            { QStringLiteral(" a"), QStringLiteral("c ") }) };
        build();
        startAs(QStringLiteral("Ann"));
        // Together with C and D left alone this covers the four cases: right and chosen, wrong and
        // chosen, right but missed, wrong and left out.
        tapTile(QStringLiteral("A"));
        tapTile(QStringLiteral("B"));
        const auto tile = [this](const char* label) {
            return find<ChoiceTile>(QStringLiteral("choiceTile_") + QLatin1String(label));
        };
        const auto markIcon
            = [](ChoiceTile* t) { return t->findChild<QLabel*>(QStringLiteral("choiceMark")); };
        const auto textRect
            = [](ChoiceTile* t) { return t->findChild<QLabel*>(QStringLiteral("choiceText"))->geometry(); };
        // Taken before the answer is shown and compared afterwards, to prove that the mark does
        // not push the text aside.
        const QRect textBefore = textRect(tile("A"));
        for (const char* label : { "A", "B", "C", "D" }) {
            QCOMPARE(tile(label)->mark(), ChoiceMark::None);
            QVERIFY(!markIcon(tile(label))->isVisible());
        }

        QTest::keyClick(examView(), Qt::Key_Space);
        QCOMPARE(tile("A")->mark(), ChoiceMark::Correct);
        QCOMPARE(tile("B")->mark(), ChoiceMark::Wrong);
        QCOMPARE(tile("C")->mark(), ChoiceMark::Correct);
        QCOMPARE(tile("D")->mark(), ChoiceMark::None);
        QVERIFY(markIcon(tile("A"))->isVisible());
        QCOMPARE(markIcon(tile("B"))->accessibleName(), QStringLiteral("Wrong"));
        QVERIFY(!markIcon(tile("D"))->isVisible());
        // Marks are separate from answers: C is marked correct but must not become selected by it.
        QVERIFY(tile("A")->isSelected() && tile("B")->isSelected() && !tile("C")->isSelected());
        QCOMPARE(textRect(tile("A")), textBefore);
        // A change of mind while the answer shows is marked at once.
        tapTile(QStringLiteral("B"));
        // The tap took B back, and a wrong choice that is not chosen carries no mark.
        QCOMPARE(tile("B")->mark(), ChoiceMark::None);

        QTest::mouseClick(find<QPushButton>(QStringLiteral("examTopAnswer")), Qt::LeftButton);
        for (const char* label : { "A", "B", "C", "D" }) {
            QCOMPARE(tile(label)->mark(), ChoiceMark::None);
            QVERIFY(!markIcon(tile(label))->isVisible());
        }
    }

    void viewScalesToTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("compact");
        QTest::newRow("1280x720") << QSize(1280, 720) << true;
        QTest::newRow("1600x900") << QSize(1600, 900) << false;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << false;
        // The height is ample here, so the width alone makes the layout compact.
        QTest::newRow("1499 wide") << QSize(1499, 1000) << true;
    }
    void viewScalesToTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(bool, compact);
        build(window);
        startAs(QStringLiteral("Ann"));
        // The sizes below are given in unscaled units and converted with px(), so the same numbers
        // hold for each window; where the compact layout differs, the check picks its value.
        const ExamLayout& layout = examView()->examLayout();
        QCOMPARE(layout.compact, compact);
        // The whole view is inside the window, the bottom bar included.
        auto* bottom = find<QWidget>(QStringLiteral("examBottomBar"));
        const QRect bar(bottom->mapTo(m_page.get(), QPoint(0, 0)), bottom->size());
        // The message gives the bar's position and size, since a plain failure would not tell how
        // far it sticks out.
        QVERIFY2(m_page->rect().contains(bar),
            qPrintable(QStringLiteral("bar %1,%2 %3x%4")
                           .arg(bar.x())
                           .arg(bar.y())
                           .arg(bar.width())
                           .arg(bar.height())));
        QCOMPARE(bottom->height(), layout.px(64));
        QCOMPARE(find<QPushButton>(QStringLiteral("examNext"))->size(), QSize(layout.px(148), layout.px(44)));
        QCOMPARE(
            find<QScrollArea>(QStringLiteral("examQuestionTextBox"))->height(), layout.px(compact ? 86 : 96));
        QCOMPARE(find<QLabel>(QStringLiteral("examQuestionText"))->font().pixelSize(),
            layout.px(compact ? 24 : 26));
    }
};

// Supplies main() with the application object that widgets need. The moc include below is required
// because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TstTakeExamView)
#include "tst_takeexamview.moc"
