/*
 * Drives a drag-and-drop exam question with simulated mouse and keyboard input and checks the
 * mapping, the geometry and the answer that come out. Some tests build a bare canvas, whose change
 * reports gather in a list; others start a whole take-exam page and read its session, so they also
 * cover scoring, reset, navigation and the answer display. In both cases the test first waits for
 * the picture and the expected layout, then looks up boxes and targets by label, because a new
 * layout can replace those widgets. Expected positions are compared in one shared coordinate
 * system, and the number of reports shows which actions counted as a change.
 */
#include "core/model/ResultRecord.h"
#include "gui/dragdrop/DragDropExamQuestion.h"
#include "gui/dragdrop/DragDropPlaceholder.h"
#include "gui/dragdrop/DropTarget.h"
#include "gui/dragdrop/SourceMoveBox.h"
#include "gui/dragdrop/TargetTile.h"
#include "gui/exam/ExamView.h"
#include "gui/exam/QuestionPanel.h"
#include "gui/exam/TakeExamStartView.h"
#include "gui/exam/TakeExamView.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/FocusRing.h"
#include "support/DragDropFixture.h"
#include "support/FakeServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using namespace quizmoor;

namespace {

using Pair = QPair<QString, QString>;

// A real mouse drag: press on the box (at its centre unless from is given),
// move past the drag distance, move to the point on the target, release there.
void drag(SourceMoveBox* box, QWidget* onto, QPoint at, std::optional<QPoint> from = std::nullopt)
{
    // All points are in the box's own coordinates. A caller passes from when another box covers
    // the centre of this one.
    const QPoint start = from.value_or(box->rect().center());
    QTest::mousePress(box, Qt::LeftButton, {}, start);
    // The step is 12 + 6 = 18 pixels in Manhattan length, while Qt's default drag distance is 10.
    QTest::mouseMove(box, start + QPoint(12, 6));
    // The box that took the press gets the move and the release too, so the point on the target is
    // mapped through global coordinates into the box's own. It usually lies far outside the box's
    // rectangle.
    const QPoint end = box->mapFromGlobal(onto->mapToGlobal(at));
    QTest::mouseMove(box, end);
    QTest::mouseRelease(box, Qt::LeftButton, {}, end);
}

void dragOnto(SourceMoveBox* box, QWidget* onto)
{
    drag(box, onto, onto->rect().center());
}

// Sources lie above the picture and targets on it: compare them in the
// canvas's coordinates.
QPoint centreIn(const QWidget* widget, const QWidget* canvas)
{
    // mapTo() needs canvas to be an ancestor of widget. QRect::center() rounds down, so a 160 × 50
    // box has its centre at (79, 24).
    return widget->mapTo(canvas, widget->rect().center());
}

// Focus is set with the Tab reason, so the widget sees keyboard focus rather than a click before
// the key arrives.
void press(QWidget* widget, Qt::Key key)
{
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, key);
}

// Tab through the window as a user does until target has the focus.
bool tabTo(QWidget* target)
{
    // Each Tab goes to whichever widget has the focus by then. The limit of 60 ends the walk when
    // the target is not in the tab chain, and a lost focus ends it at once. If the target already
    // has the focus, no key is sent.
    for (int i = 0; i < 60 && QApplication::focusWidget() && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// The take-exam page, started by Ann on the drag-and-drop exam.
struct StartedExam {
    // Must stay above page: the page is handed a pointer to this clock, and members are destroyed
    // in reverse order, so the clock outlives the page.
    test::FakeClock clock;
    TakeExamView page;

    // Shows the page, types the name and presses Return to get from the start view to the exam. If
    // the window does not become active in time, it returns early and the exam is not started.
    explicit StartedExam(const Exam& exam)
        : page(
            exam, QStringLiteral("ann"), TakeExamView::Services { &clock, {} }, [] {},
            [](const ResultRecord&) {})
    {
        page.resize(1600, 900);
        page.show();
        // Waits for an active window, not just an exposed one: QApplication::focusWidget() is null
        // while the application has no active window, and tests using this struct send keys to the
        // focused widget.
        if (!QTest::qWaitForWindowActive(&page))
            return;
        QTest::keyClicks(page.startView()->nameEdit(), QStringLiteral("Ann"));
        QTest::keyClick(page.startView()->nameEdit(), Qt::Key_Return);
    }
    // This and the two lookups below search again at each call, so a test that goes through them
    // does not hold on to a box that a new layout has replaced.
    DragDropExamQuestion* canvas() const { return page.examView()->questionPanel()->dragDrop(); }
    SourceMoveBox* source(const char* label) const { return canvas()->sourceBox(QString::fromLatin1(label)); }
    DropTarget* target(const char* label) const { return canvas()->dropTarget(QString::fromLatin1(label)); }
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. init() and cleanup() run around each row, so neither reports nor canvas carry over.
class TstDragDropExam : public QObject {
    Q_OBJECT

private:
    // Owns the canvas of the running test. The raw pointer that build() returns is valid until the
    // next build() or cleanup().
    std::unique_ptr<DragDropExamQuestion> m_canvas;
    // The mappings the canvas reported, oldest first. Tests compare its size with the number of
    // changes they made, so a missed or doubled report shows up.
    QList<BoxMapping> m_reports;

    // Creates the canvas with the given placements, shows it at the given size and returns it once
    // exposed, or null if that does not happen in time. The picture may still be loading then, so
    // callers wait for it themselves.
    DragDropExamQuestion* build(
        const Question& question, const BoxMapping& given = {}, QSize size = QSize(1200, 520))
    {
        // Each change is appended to m_reports, so the callback needs this object to outlive the
        // canvas; cleanup() deletes the canvas first.
        m_canvas = std::make_unique<DragDropExamQuestion>(
            question, given, [this](const BoxMapping& m) { m_reports << m; }, 1.0);
        m_canvas->resize(size);
        m_canvas->show();
        if (!QTest::qWaitForWindowExposed(m_canvas.get()))
            return nullptr;
        return m_canvas.get();
    }

private slots:
    // Done once, before the first test: the take-back test asks FocusRing::current() which widget
    // the ring surrounds.
    void initTestCase() { FocusRing::install(); }
    void init() { m_reports.clear(); }
    // Qt Test also calls this after a failed test, so a canvas left behind by an early return does
    // not stay visible during the next one.
    void cleanup() { m_canvas.reset(); }

    void pictureCanvasCentresDroppedSources()
    {
        DragDropExamQuestion* canvas = build(test::dragDropQuestion(true));
        // QTRY_VERIFY runs the event loop until the condition holds or time runs out. The boxes
        // are fetched after it so that they belong to the finished layout.
        QTRY_VERIFY(canvas->usesPictureCanvas());
        SourceMoveBox* s1 = canvas->sourceBox(QStringLiteral("S1"));
        SourceMoveBox* s2 = canvas->sourceBox(QStringLiteral("S2"));
        DropTarget* t1 = canvas->dropTarget(QStringLiteral("T1"));
        DropTarget* t2 = canvas->dropTarget(QStringLiteral("T2"));
        // The 800 × 400 picture fits 1200 × 520 unscaled: boxes keep their size.
        QCOMPARE(s1->size(), QSize(160, 50));
        QCOMPARE(t1->geometry(), QRect(500, 50, 240, 70));

        const QPoint s1Home = s1->pos();
        drag(s1, canvas, QPoint(5, 5)); // outside every zone: nothing changes
        QVERIFY(m_reports.isEmpty());
        QCOMPARE(s1->pos(), s1Home);

        dragOnto(s1, t1);
        QCOMPARE(m_reports.last(), (BoxMapping { Pair(QStringLiteral("S1"), QStringLiteral("T1")) }));
        // With T1 at (500, 50) and 240 × 70 in size, its centre is (619, 84). The 160 × 50 source
        // has its own centre at (79, 24), so its top-left corner has to land at (540, 60) in the
        // same coordinates.
        QCOMPARE(centreIn(s1, canvas), centreIn(t1, canvas));
        QVERIFY(!s1->isFaded());
        // The copy has to be gone when the release returns. One still waiting for deleteLater()
        // would be found here under its name.
        QVERIFY(!canvas->findChild<SourceMoveBox*>(QStringLiteral("draggedCopy")));

        dragOnto(s2, t1);
        dragOnto(s1, t2);
        // The mapping is ordered by placement, not by label. S1 was placed first, but moving it
        // drops its old pair and appends the new one, so S2 now leads.
        QCOMPARE(canvas->mapping(),
            (BoxMapping { Pair(QStringLiteral("S2"), QStringLiteral("T1")),
                Pair(QStringLiteral("S1"), QStringLiteral("T2")) }));
        QCOMPARE(centreIn(s1, canvas), centreIn(t2, canvas));
        // One report for each of the three drops, and none for the first drag, which missed the
        // targets.
        QCOMPARE(m_reports.size(), 3);
    }

    // Sources on one target cascade in the order they came, each a step
    // right and down and above the one before, so each stays in reach.
    void sourcesOnOneTargetStackInReach()
    {
        DragDropExamQuestion* canvas = build(test::dragDropQuestion(true));
        QTRY_VERIFY(canvas->usesPictureCanvas());
        SourceMoveBox* s1 = canvas->sourceBox(QStringLiteral("S1"));
        SourceMoveBox* s2 = canvas->sourceBox(QStringLiteral("S2"));
        SourceMoveBox* s3 = canvas->sourceBox(QStringLiteral("S3"));
        DropTarget* t1 = canvas->dropTarget(QStringLiteral("T1"));
        dragOnto(s1, t1);
        dragOnto(s2, t1);
        dragOnto(s3, t1);
        const QPoint step(20, 20); // design pixels at scale 1
        QCOMPARE(centreIn(s1, canvas), centreIn(t1, canvas));
        QCOMPARE(s2->pos(), s1->pos() + step);
        QCOMPARE(s3->pos(), s2->pos() + step);
        const QPoint s1Strip(8, 8); // above and left of S2
        // childAt() returns the topmost child at a point. S2 starts 20 pixels right and down of
        // S1, so (8, 8) in S1 is still uncovered.
        QCOMPARE(canvas->childAt(s1->mapTo(canvas, s1Strip)), s1);
        // The centre of S2 is (79, 24) in its own coordinates, and S3 covers it from (20, 20) on,
        // so the later source is the one on top.
        QCOMPARE(canvas->childAt(centreIn(s2, canvas)), s3);

        // S1 is grabbed by what shows of it; the stack closes up behind it.
        drag(s1, canvas->dropTarget(QStringLiteral("T2")), QPoint(120, 35), s1Strip);
        QCOMPARE(canvas->mapping(),
            (BoxMapping { Pair(QStringLiteral("S2"), QStringLiteral("T1")),
                Pair(QStringLiteral("S3"), QStringLiteral("T1")),
                Pair(QStringLiteral("S1"), QStringLiteral("T2")) }));
        // S2 is now the first on T1 and moves from one step off the centre to the centre itself;
        // S3 moves up from two steps to one.
        QCOMPARE(centreIn(s2, canvas), centreIn(t1, canvas));
        QCOMPARE(s3->pos(), s2->pos() + step);
    }

    // A placed source comes off its target and back to its own place; the
    // question counts as unanswered once the last one is off.
    void placedSourcesAreTakenBack_data()
    {
        QTest::addColumn<bool>("withCoords");
        QTest::addColumn<int>("key"); // 0: dragged off every target with the mouse
        QTest::newRow("dragged off the targets") << true << 0;
        QTest::newRow("Delete") << true << int(Qt::Key_Delete);
        QTest::newRow("Backspace") << true << int(Qt::Key_Backspace);
        QTest::newRow("Delete in the sources panel") << false << int(Qt::Key_Delete);
    }
    void placedSourcesAreTakenBack()
    {
        QFETCH(bool, withCoords);
        QFETCH(int, key);
        StartedExam exam(test::dragDropExam(withCoords));
        // Without coordinates the layout half of the condition could hold before the picture has
        // arrived, so hasPicture() is what makes the wait count in that row.
        QTRY_VERIFY(exam.canvas()->hasPicture() && exam.canvas()->usesPictureCanvas() == withCoords);
        DragDropExamQuestion* canvas = exam.canvas();
        // The home positions are read before the first drag, because the end of the test compares
        // against them.
        const QPoint s1Home = exam.source("S1")->pos();
        const QPoint s2Home = exam.source("S2")->pos();
        dragOnto(exam.source("S1"), exam.target("T1"));
        dragOnto(exam.source("S2"), exam.target("T1"));
        // Two sources are placed but the count is 1: it counts questions, not placements.
        QCOMPARE(exam.page.session().answeredCount(), 1);

        // A failing QVERIFY or QCOMPARE in here returns from the lambda only, so the test checks
        // currentTestFailed() after each call and stops there.
        auto takeBack = [&](SourceMoveBox* box) {
            if (key == 0) {
                drag(box, canvas, QPoint(5, 5)); // beside the picture
                return;
            }
            // Reaches the box with real Tab presses, which also proves it is in the tab chain. The
            // second call goes on from where the first left the focus.
            QVERIFY(tabTo(box));
            QVERIFY(FocusRing::current() && FocusRing::current()->target() == box);
            QTest::keyClick(box, Qt::Key(key));
            // The same box must keep the focus after the key, so a keyboard user does not lose
            // their place.
            QCOMPARE(QApplication::focusWidget(), box);
        };
        takeBack(exam.source("S2"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(canvas->mapping(), (BoxMapping { Pair(QStringLiteral("S1"), QStringLiteral("T1")) }));
        // The session may hold no mapping at all. Falling back to an empty one makes the
        // comparison fail cleanly instead of dereferencing nothing.
        QCOMPARE(
            exam.page.session().mapping() ? *exam.page.session().mapping() : BoxMapping(), canvas->mapping());
        QCOMPARE(exam.page.session().answeredCount(), 1);

        takeBack(exam.source("S1"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(canvas->mapping().isEmpty());
        // Taking off the last source leaves the session with no mapping rather than an empty one,
        // which is why the question counts as unanswered again.
        QVERIFY(!exam.page.session().mapping());
        QCOMPARE(exam.page.session().answeredCount(), 0);
        QCOMPARE(exam.page.examView()->findChild<QLabel*>(QStringLiteral("examAnswered"))->text(),
            QStringLiteral("0/2 answered"));
        QCOMPARE(exam.source("S1")->pos(), s1Home);
        QCOMPARE(exam.source("S2")->pos(), s2Home);
        QCOMPARE(exam.source("S1")->tag(), std::nullopt);
    }

    // The answer names each source's target: green where it sits on it,
    // red where it sits elsewhere, plain where it is not placed.
    void revealNamesEachSourcesTarget_data()
    {
        QTest::addColumn<bool>("withCoords");
        QTest::newRow("picture canvas") << true;
        QTest::newRow("two panels") << false;
    }
    void revealNamesEachSourcesTarget()
    {
        QFETCH(bool, withCoords);
        using V = dragdrop::Reveal::Verdict;
        StartedExam exam(test::dragDropExam(withCoords));
        QTRY_VERIFY(exam.canvas()->hasPicture() && exam.canvas()->usesPictureCanvas() == withCoords);
        // Sets up one source for each verdict: S1 on its own target, S2 on T1 although it belongs
        // on T2, and S3 left unplaced.
        dragOnto(exam.source("S1"), exam.target("T1"));
        dragOnto(exam.source("S2"), exam.target("T1"));
        QVERIFY(exam.source("S1")->revealText().isEmpty());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QVERIFY(exam.page.session().showAnswer());
        // The macro evaluates its expression again on each try, so the box is looked up afresh
        // even if showing the answer replaces it.
        QTRY_COMPARE(exam.source("S1")->revealText(), QStringLiteral("→ T1"));
        QCOMPARE(exam.source("S1")->reveal()->verdict, V::Right);
        QCOMPARE(exam.source("S2")->revealText(), QStringLiteral("→ T2"));
        QCOMPARE(exam.source("S2")->reveal()->verdict, V::Wrong);
        QCOMPARE(exam.source("S3")->revealText(), QStringLiteral("→ T3"));
        QCOMPARE(exam.source("S3")->reveal()->verdict, V::Unplaced);

        // Moving a source while the answer shows changes its verdict.
        dragOnto(exam.source("S2"), exam.target("T2"));
        // No waiting here: the verdict has to be up to date as soon as the drop returns.
        QCOMPARE(exam.source("S2")->reveal()->verdict, V::Right);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QVERIFY(!exam.page.session().showAnswer());
        QTRY_VERIFY(exam.source("S1")->revealText().isEmpty());
        for (const char* label : { "S1", "S2", "S3" })
            QCOMPARE(exam.source(label)->reveal(), std::nullopt);
    }

    // Sends the mouse events one by one instead of calling drag(), because the copy, the fading
    // and the tint exist only between the press and the release.
    void heldSourceShowsItsCopyAndTintsTheZone()
    {
        DragDropExamQuestion* canvas = build(test::dragDropQuestion(true));
        QTRY_VERIFY(canvas->usesPictureCanvas());
        SourceMoveBox* s1 = canvas->sourceBox(QStringLiteral("S1"));
        DropTarget* t3 = canvas->dropTarget(QStringLiteral("T3"));
        // This is also the grab offset. At (79, 24) in a 160 × 50 box, the copy's top-left corner
        // must sit that far left of and above the pointer.
        const QPoint start = s1->rect().center();
        QTest::mousePress(s1, Qt::LeftButton, {}, start);
        QTest::mouseMove(s1, start + QPoint(12, 0));
        QTest::mouseMove(s1, s1->mapFromGlobal(t3->mapToGlobal(t3->rect().center())));
        auto* copy = canvas->findChild<SourceMoveBox*>(QStringLiteral("draggedCopy"));
        QVERIFY(copy && copy->isVisible());
        QVERIFY(s1->isFaded());
        QVERIFY(t3->isHovered());
        // The copy keeps the grab offset under the pointer.
        QCOMPARE(
            copy->geometry().topLeft() + start, canvas->mapFromGlobal(t3->mapToGlobal(t3->rect().center())));
        QTest::mouseRelease(s1, Qt::LeftButton, {}, s1->mapFromGlobal(t3->mapToGlobal(t3->rect().center())));
        QVERIFY(!t3->isHovered());
    }

    // The box under the pointer is still in its own mouse handler when the
    // drop lays the canvas out again for a size that came during the drag.
    void resizeDuringADragThenRelease_data()
    {
        QTest::addColumn<bool>("withCoords");
        QTest::addColumn<QSize>("resizedTo");
        QTest::addColumn<bool>("compact");
        // All rows start at 1200 × 520, which is not compact. 1300 × 560 stays above the limit of
        // 1050 × 380, 900 × 420 is too narrow and 1200 × 370 is too low.
        QTest::newRow("picture canvas, wider") << true << QSize(1300, 560) << false;
        QTest::newRow("picture canvas, to compact") << true << QSize(900, 420) << true;
        QTest::newRow("two panels, to compact") << false << QSize(1200, 370) << true;
    }
    void resizeDuringADragThenRelease()
    {
        QFETCH(bool, withCoords);
        QFETCH(QSize, resizedTo);
        QFETCH(bool, compact);
        DragDropExamQuestion* canvas = build(test::dragDropQuestion(withCoords));
        QTRY_VERIFY(canvas->usesPictureCanvas() == withCoords && canvas->hasPicture());
        // A QPointer turns null when its object is deleted, so the test can tell a box that is
        // merely hidden from one that is gone.
        const QPointer<SourceMoveBox> s1 = canvas->sourceBox(QStringLiteral("S1"));
        const QPoint start = s1->rect().center();
        QTest::mousePress(s1, Qt::LeftButton, {}, start);
        QTest::mouseMove(s1, start + QPoint(12, 6));
        QVERIFY(canvas->findChild<SourceMoveBox*>(QStringLiteral("draggedCopy")));
        DropTarget* t1 = canvas->dropTarget(QStringLiteral("T1"));
        // Worked out before the resize and used again for the release. It still means the centre
        // of T1 because the old layout stands until the drop.
        const QPoint end = s1->mapFromGlobal(t1->mapToGlobal(t1->rect().center()));
        QTest::mouseMove(s1, end);
        canvas->resize(resizedTo);
        QTest::mouseRelease(s1, Qt::LeftButton, {}, end);
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.last(), (BoxMapping { Pair(QStringLiteral("S1"), QStringLiteral("T1")) }));
        // Laid out again for the new size, with the drop in place.
        QCOMPARE(canvas->isCompact(), compact);
        QVERIFY(canvas->sourceBox(QStringLiteral("S1")) != s1);
        // The old box was inside its own release handler: it goes only
        // once the event loop runs again.
        QVERIFY(s1);
        // The replaced box is hidden at once, so two boxes for S1 are not visible together while
        // the old one waits for deletion.
        QVERIFY(!s1->isVisible());
        // Waiting runs the event loop, which carries out the pending deletion and clears the
        // pointer.
        QTRY_VERIFY(!s1);
    }

    // A source centred on a target at the picture's edge reaches past the
    // picture; it is drawn whole, pushed back only where the canvas ends.
    void sourcesAtThePictureEdgeAreWhole_data()
    {
        QTest::addColumn<QSize>("canvasSize");
        QTest::addColumn<QRect>("target"); // T1 in picture pixels, 800 x 400 picture
        QTest::addColumn<bool>("centred");
        // T1's middle is at x = 785, so the 160 pixel wide source spans 705 to 865, 65 pixels past
        // the picture. The wider canvas has room for that. In the 800 pixel canvas its left edge
        // can be 640 at most, so it cannot stay centred.
        QTest::newRow("right edge, room around the picture")
            << QSize(1200, 520) << QRect(770, 180, 30, 40) << true;
        QTest::newRow("bottom edge, room around the picture")
            << QSize(1200, 520) << QRect(380, 385, 40, 15) << true;
        QTest::newRow("right edge, picture fills the canvas")
            << QSize(800, 400) << QRect(770, 180, 30, 40) << false;
        QTest::newRow("bottom-right corner, picture fills the canvas")
            << QSize(800, 400) << QRect(780, 385, 20, 15) << false;
    }
    void sourcesAtThePictureEdgeAreWhole()
    {
        QFETCH(QSize, canvasSize);
        QFETCH(QRect, target);
        QFETCH(bool, centred);
        Question q = test::dragDropQuestion(true);
        // The coordinates are left, top, right and bottom with the last two exclusive, while
        // QRect::right() and bottom() name the last pixel inside, hence the + 1. QRect(770, 180,
        // 30, 40) becomes 770, 180, 800, 220.
        q.targets[0]["coords"] = { target.left(), target.top(), target.right() + 1, target.bottom() + 1 };
        // S1 comes in as an existing placement, so the first layout has to position it without any
        // drag.
        DragDropExamQuestion* canvas
            = build(q, { Pair(QStringLiteral("S1"), QStringLiteral("T1")) }, canvasSize);
        QTRY_VERIFY(canvas->usesPictureCanvas());
        SourceMoveBox* s1 = canvas->sourceBox(QStringLiteral("S1"));
        QCOMPARE(s1->size(), QSize(160, 50));
        // Qt clips a child to its parent, so the box is drawn whole only if each widget on the way
        // up to the canvas contains the one below it. A failure prints the name of the widget that
        // sticks out.
        for (const QWidget* w = s1; w != canvas; w = w->parentWidget())
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        QVERIFY(canvas->rect().contains(QRect(s1->mapTo(canvas, QPoint()), s1->size())));
        DropTarget* t1 = canvas->dropTarget(QStringLiteral("T1"));
        // Rows with centred false expect the centres to differ, which shows that the source really
        // was pushed back.
        QCOMPARE(centreIn(s1, canvas) == centreIn(t1, canvas), centred);
    }

    void twoPanelTilesCollectAndRemove()
    {
        DragDropExamQuestion* canvas = build(test::dragDropQuestion(false));
        // The picture loads, but targets without positions keep two panels.
        QTRY_VERIFY(canvas->hasPicture());
        QVERIFY(!canvas->usesPictureCanvas());
        SourceMoveBox* s1 = canvas->sourceBox(QStringLiteral("S1"));
        // The static_cast relies on the check above: in the two-panel layout the targets are
        // TargetTile objects.
        auto* t1 = static_cast<TargetTile*>(canvas->dropTarget(QStringLiteral("T1")));
        dragOnto(s1, t1);
        dragOnto(canvas->sourceBox(QStringLiteral("S3")), t1);
        QCOMPARE(t1->placedLabels(), (QStringList { QStringLiteral("S1"), QStringLiteral("S3") }));
        QCOMPARE(
            canvas->sourceBox(QStringLiteral("S1"))->tag(), std::optional<QString>(QStringLiteral("T1")));

        // Each placed source has its own button in the tile, found by the source's label in the
        // object name.
        auto* remove = t1->findChild<QToolButton*>(QStringLiteral("removeSource_S1"));
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(canvas->mapping(), (BoxMapping { Pair(QStringLiteral("S3"), QStringLiteral("T1")) }));
        QCOMPARE(canvas->sourceBox(QStringLiteral("S1"))->tag(), std::nullopt);
        QCOMPARE(t1->placedLabels(), QStringList { QStringLiteral("S3") });
        // Two drops and one removal: the button reports a change just as a drop does.
        QCOMPARE(m_reports.size(), 3);
    }

    void keyboardPicksUpDropsAndCancels()
    {
        DragDropExamQuestion* canvas = build(test::dragDropQuestion(false));
        QTRY_VERIFY(canvas->hasPicture());
        SourceMoveBox* s1 = canvas->sourceBox(QStringLiteral("S1"));
        SourceMoveBox* s2 = canvas->sourceBox(QStringLiteral("S2"));
        auto* t2 = static_cast<TargetTile*>(canvas->dropTarget(QStringLiteral("T2")));
        QCOMPARE(s1->accessibleName(), QStringLiteral("Source S1: HTTPS"));
        QCOMPARE(t2->accessibleName(), QStringLiteral("Target T2: Port 22"));

        // Tab walks the sources, then the targets.
        s1->setFocus(Qt::TabFocusReason);
        // Three Tabs from S1 have to end on T1, so S2 and S3 are the only stops between them.
        QTest::keyClick(s1, Qt::Key_Tab);
        QTest::keyClick(s2, Qt::Key_Tab);
        QTest::keyClick(canvas->sourceBox(QStringLiteral("S3")), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), canvas->dropTarget(QStringLiteral("T1")));

        // Space picks the source up and Return on a target drops it there, after which nothing is
        // held.
        press(s1, Qt::Key_Space);
        QCOMPARE(canvas->heldSource(), std::optional<QString>(QStringLiteral("S1")));
        press(t2, Qt::Key_Return);
        QCOMPARE(canvas->mapping(), (BoxMapping { Pair(QStringLiteral("S1"), QStringLiteral("T2")) }));
        QVERIFY(!canvas->heldSource());

        // Enter picks up as Space does. Escape ends the hold without a report, so the count below
        // is still 1 from the drop of S1.
        press(s2, Qt::Key_Enter);
        QTest::keyClick(s2, Qt::Key_Escape);
        QVERIFY(!canvas->heldSource());
        press(t2, Qt::Key_Space); // nothing held: nothing dropped
        QCOMPARE(m_reports.size(), 1);

        // The remove button of a placed source is reachable with Tab.
        t2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t2, Qt::Key_Tab);
        // The cast gives null if the focus is on something other than a tool button, or on
        // nothing, and the next check catches that.
        auto* remove = qobject_cast<QToolButton*>(QApplication::focusWidget());
        QVERIFY(remove);
        QCOMPARE(remove->objectName(), QStringLiteral("removeSource_S1"));
        QTest::keyClick(remove, Qt::Key_Space);
        QVERIFY(canvas->mapping().isEmpty());
        QCOMPARE(m_reports.size(), 2);
    }

    void layoutFallbacks_data()
    {
        QTest::addColumn<bool>("withTargets");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("sources without targets") << false << true;
        QTest::newRow("sources and targets") << true << false;
    }
    void layoutFallbacks()
    {
        QFETCH(bool, withTargets);
        QFETCH(bool, placeholder);
        Question q = test::dragDropQuestion(true);
        if (!withTargets)
            q.targets.clear();
        // In the first row the given mapping still comes from a question that had targets, so the
        // canvas is built with placements but no targets to put them on.
        DragDropExamQuestion* canvas = build(q, q.mapping);
        // Checked without waiting: the choice of the placeholder has to be made by the time the
        // canvas is shown.
        QCOMPARE(canvas->isPlaceholder(), placeholder);
        auto* notice = canvas->findChild<DragDropPlaceholder*>();
        QCOMPARE(notice != nullptr, placeholder);
        if (notice)
            QCOMPARE(notice->text(), DragDropPlaceholder::noticeText);
    }

    void compactWhenOfferedLessThan1050By380()
    {
        // One pixel too narrow is enough for compact, although 500 is high enough. Exactly 1050 ×
        // 380 is not compact, so both limits count as large enough.
        DragDropExamQuestion* canvas = build(test::dragDropQuestion(false), {}, QSize(1049, 500));
        QTRY_VERIFY(canvas->hasPicture());
        QVERIFY(canvas->isCompact());
        canvas->resize(1050, 380);
        QTRY_VERIFY(!canvas->isCompact());
    }

    // Through the exam view: the mapping is the answer of its position.
    void examKeepsScoresAndResetsTheMapping()
    {
        const Exam exam = test::dragDropExam(true);
        test::FakeClock clock;
        // Declared before page, as is the clock, because the page's submit callback holds a
        // reference to it.
        QList<ResultRecord> submitted;
        TakeExamView page(
            exam, QStringLiteral("ann"), TakeExamView::Services { &clock, {} }, [] {},
            [&submitted](const ResultRecord& r) { submitted << r; });
        page.resize(1600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::keyClicks(page.startView()->nameEdit(), QStringLiteral("Ann"));
        QTest::keyClick(page.startView()->nameEdit(), Qt::Key_Return);
        ExamView* view = page.examView();
        // Asks the panel each time, since going to another question and back can change which
        // canvas it shows.
        auto canvas = [view] { return view->questionPanel()->dragDrop(); };
        QVERIFY(canvas());
        QTRY_VERIFY(canvas()->usesPictureCanvas());

        // A wrong placement first, then S1 moves to T1. The question counts as answered even while
        // wrong, and the score below shows that only the final mapping matters.
        dragOnto(canvas()->sourceBox(QStringLiteral("S1")), canvas()->dropTarget(QStringLiteral("T2")));
        QCOMPARE(page.session().answeredCount(), 1);
        dragOnto(canvas()->sourceBox(QStringLiteral("S1")), canvas()->dropTarget(QStringLiteral("T1")));
        dragOnto(canvas()->sourceBox(QStringLiteral("S2")), canvas()->dropTarget(QStringLiteral("T2")));
        dragOnto(canvas()->sourceBox(QStringLiteral("S3")), canvas()->dropTarget(QStringLiteral("T3")));

        // Away and back: the placements are shown again.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Left);
        // The canvas has to be ready again after coming back, so the wait is repeated before
        // positions are compared.
        QTRY_VERIFY(canvas()->usesPictureCanvas());
        QCOMPARE(centreIn(canvas()->sourceBox(QStringLiteral("S3")), canvas()),
            centreIn(canvas()->dropTarget(QStringLiteral("T3")), canvas()));
        QTest::keyClick(view, Qt::Key_A);
        QCOMPARE(view->questionPanel()->findChild<ElidedLabel*>(QStringLiteral("answerText"))->text(),
            QStringLiteral("Correct mapping: S1 → T1, S2 → T2, S3 → T3  •  HTTPS 443, SSH 22, DNS 53."));

        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("examTopSubmit")), Qt::LeftButton);
        QCOMPARE(submitted.size(), 1);
        // One point for the fully correct mapping; the other question was passed over without an
        // answer.
        QCOMPARE(submitted.first().score, 1);
        // The first line of the details is parsed as a JSON object on its own. ordered_json keeps
        // the keys in the order they were written, which the text comparison of the map below
        // depends on.
        const nlohmann::ordered_json first
            = nlohmann::ordered_json::parse(submitted.first().details.split(u'\n').first().toStdString());
        // value() returns the given default when the key is missing, so the test then fails on the
        // comparison instead of on an exception.
        QCOMPARE(QString::fromStdString(first.value("status", std::string())), QStringLiteral("correct"));
        QCOMPARE(QString::fromStdString(first.value("selectedMap", nlohmann::ordered_json()).dump()),
            QStringLiteral("{\"S1\":\"T1\",\"S2\":\"T2\",\"S3\":\"T3\"}"));
    }

    // Space shows the answer wherever the pointer worked: a drag or a click
    // on the canvas leaves the keyboard with the exam view.
    void spaceTogglesTheAnswerAfterMouseWork_data()
    {
        QTest::addColumn<bool>("withCoords");
        QTest::addColumn<bool>("removeAgain");
        QTest::newRow("drag on the picture") << true << false;
        QTest::newRow("drag onto a tile") << false << false;
        QTest::newRow("drag onto a tile, then its close button") << false << true;
    }
    void spaceTogglesTheAnswerAfterMouseWork()
    {
        QFETCH(bool, withCoords);
        QFETCH(bool, removeAgain);
        const Exam exam = test::dragDropExam(withCoords);
        test::FakeClock clock;
        TakeExamView page(
            exam, QStringLiteral("ann"), TakeExamView::Services { &clock, {} }, [] {},
            [](const ResultRecord&) {});
        page.resize(1600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::keyClicks(page.startView()->nameEdit(), QStringLiteral("Ann"));
        QTest::keyClick(page.startView()->nameEdit(), Qt::Key_Return);
        auto canvas = [&page] { return page.examView()->questionPanel()->dragDrop(); };
        QTRY_VERIFY(canvas()->hasPicture() && canvas()->usesPictureCanvas() == withCoords);

        dragOnto(canvas()->sourceBox(QStringLiteral("S1")), canvas()->dropTarget(QStringLiteral("T1")));
        QCOMPARE(page.session().answeredCount(), 1);
        if (removeAgain) {
            auto* close = canvas()->findChild<QToolButton*>(QStringLiteral("removeSource_S1"));
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
            QVERIFY(canvas()->mapping().isEmpty());
        }
        // The key goes to whatever the mouse work left focused. Had a source box kept the focus,
        // Space would pick it up instead of showing the answer; a focused button would be clicked.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Space);
        QVERIFY(page.session().showAnswer());
        // The panel may have no canvas while the answer shows, and then nothing can be held
        // either.
        QVERIFY(!canvas() || !canvas()->heldSource());
    }

    void resetDropsThePlacements()
    {
        const Exam exam = test::dragDropExam(true);
        test::FakeClock clock;
        TakeExamView page(
            exam, QStringLiteral("ann"), TakeExamView::Services { &clock, {} }, [] {},
            [](const ResultRecord&) {});
        page.resize(1600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::keyClicks(page.startView()->nameEdit(), QStringLiteral("Ann"));
        QTest::keyClick(page.startView()->nameEdit(), Qt::Key_Return);
        auto canvas = [&page] { return page.examView()->questionPanel()->dragDrop(); };
        QTRY_VERIFY(canvas()->usesPictureCanvas());
        dragOnto(canvas()->sourceBox(QStringLiteral("S1")), canvas()->dropTarget(QStringLiteral("T1")));
        // Makes sure there is a placement to lose; otherwise the checks after the reset would pass
        // without it doing anything.
        QVERIFY(page.session().mapping());
        QTest::mouseClick(
            page.examView()->findChild<QPushButton*>(QStringLiteral("examTopReset")), Qt::LeftButton);
        QVERIFY(!page.session().mapping());
        // The session and the canvas are checked separately, because a reset that cleared just one
        // of them would leave the screen and the stored answer at odds.
        QVERIFY(canvas()->mapping().isEmpty());
        QCOMPARE(page.session().answeredCount(), 0);
    }
};

QTEST_MAIN(TstDragDropExam)
#include "tst_dragdropexam.moc"
