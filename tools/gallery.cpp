// Shows one state of the interface in one theme and stays open, for
// screenshots of every surface in every theme (tools/gallery-shots takes
// them under a virtual X server). Services are the test fakes: nothing of
// the user's is read or written.
//
//   quizmoor-gallery THEME SCENE [WIDTH HEIGHT]

#include "core/model/Exam.h"
#include "core/model/ResultRecord.h"
#include "core/session/Scoring.h"
#include "core/task/TaskProgress.h"
#include "gui/builder/QuestionEditorDialog.h"
#include "gui/dragdrop/DragDropExamQuestion.h"
#include "gui/dragdrop/DropTarget.h"
#include "gui/dragdrop/SourceMoveBox.h"
#include "gui/exam/ExamView.h"
#include "gui/import/ImportReportDialog.h"
#include "gui/shell/AppShell.h"
#include "gui/shell/AppThemeName.h"
#include "gui/shell/RootView.h"
#include "gui/shell/TaskPanel.h"
#include "gui/widgets/FocusRing.h"
#include "host/QtConfirmDialog.h"
#include "support/DragDropFixture.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace quizmoor;

namespace {

// Builds a single-choice question whose answer is B, the switch. The exam builder reuses it for
// the multiple-choice question and overwrites the type and the answer there.
Question choiceQuestion(const QString& text, int number)
{
    Question q(QStringLiteral("single"), text);
    q.choices = { Choice { QStringLiteral("A"), QStringLiteral("Hub"), {}, {} },
        Choice { QStringLiteral("B"), QStringLiteral("Switch"), {}, {} },
        Choice { QStringLiteral("C"), QStringLiteral("Repeater"), {}, {} } };
    q.correct = { QStringLiteral("B") };
    q.qnum = number;
    return q;
}

// One question of each type, in the order single, multiple, true or false. Other code relies on
// this order and count: the editor opens index 1, the sample results answer by position, and the
// confirm scene's text speaks of 3 questions.
Exam sampleExam()
{
    Exam exam;
    exam.title = QStringLiteral("Networking basics");
    exam.questions << choiceQuestion(QStringLiteral("Which device forwards frames by MAC address?"), 1);
    // The text has a line break and a second line with runs of spaces, so the shots show how the
    // interface lays out such text.
    Question multi = choiceQuestion(QStringLiteral("Which of these work at layer 1?\n    return  0;"), 2);
    multi.qtype = QStringLiteral("multiple");
    multi.correct = { QStringLiteral("A"), QStringLiteral("C") };
    exam.questions << multi;
    Question tf(QStringLiteral("truefalse"), QStringLiteral("A switch separates collision domains."));
    tf.choices = { Choice { QStringLiteral("True"), QStringLiteral("True"), {}, {} },
        Choice { QStringLiteral("False"), QStringLiteral("False"), {}, {} } };
    tf.correct = { QStringLiteral("True") };
    tf.qnum = 3;
    exam.questions << tf;
    return exam;
}

// Returns two results as the JSON text kept under the preferences key "results". The second one
// carries an entry for each question, which the review scenes need.
QByteArray sampleResults()
{
    ResultRecord passed;
    passed.username = QStringLiteral("ann");
    passed.examTitle = QStringLiteral("Networking basics");
    passed.score = 3;
    passed.total = 3;
    passed.percent = 100;
    passed.passed = true;
    passed.timestamp = QStringLiteral("2026-12-01 10:00:00");
    // A short entry with no number, choices or status. It uses the keys "given" and "ok", where
    // the generated attempts below use "selected" and "status".
    passed.details = QStringLiteral(
        R"({"question":"Which device forwards frames by MAC address?","type":"single","given":["B"],"correct":["B"],"ok":true})");
    // Starts as a copy, so the user name, exam title, timestamp and total of 3 carry over. A score
    // of 1 out of 3 gives the 33 percent.
    ResultRecord failed = passed;
    failed.score = 1;
    failed.percent = 33;
    failed.passed = false;
    failed.candidate = QStringLiteral("Ann Lee");
    // Details as an attempt writes them, for the review: one right and
    // flagged, one wrong, one left empty and flagged.
    const Exam exam = sampleExam();
    // Both sets hold B, and the question decides which is right: B is the answer to question 1,
    // while question 2 wants A and C.
    const QSet<QString> right { QStringLiteral("B") };
    const QSet<QString> wrong { QStringLiteral("B") };
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        // The third question gets a null pointer in place of a set of labels, which is how it is
        // left unanswered.
        ordered_json entry = detailEntry(i + 1, exam.questions.at(i),
            i == 0       ? &right
                : i == 1 ? &wrong
                         : nullptr,
            nullptr);
        if (i != 1)
            entry["flagged"] = true;
        lines << QString::fromStdString(entry.dump());
    }
    // Details are stored as one JSON object to a line, not as a JSON array.
    failed.details = lines.join(u'\n');
    return results::toJsonText({ passed, failed }).toUtf8();
}

// A few hundred attempts of three exams, with tagged details and an even
// spread of names and durations, for the insights.
QByteArray manyResults()
{
    // Texts and tags are pasted into JSON as they stand, so they must already be escaped: the
    // doubled backslash in the pool leaves \n for the JSON reader. Tags are a finished JSON array,
    // or null to leave the key out.
    struct Asked {
        const char* text;
        const char* tags;
        int difficulty; // how often in 10 it is missed
    };
    const Asked pool[] = {
        { "Which device forwards frames by MAC address?", R"(["switching"])", 2 },
        { "Which of these work at layer 1?\\n    return  0;", R"(["layers","physical"])", 5 },
        { "A switch separates collision domains.", R"(["switching"])", 3 },
        { "Which port does HTTPS use by default?", R"(["ports"])", 6 },
        { "What does DNS resolve?", R"(["dns"])", 1 },
        { "Which record maps a name to an IPv6 address?", R"(["dns"])", 7 },
        { "What is the broadcast address of 10.0.0.0/8?", R"(["addressing"])", 8 },
        { "How many hosts fit in a /30 subnet?", nullptr, 4 },
    };
    const QString titles[] = { QStringLiteral("Networking basics"), QStringLiteral("Linux administration"),
        QStringLiteral("Cloud fundamentals") };
    const QString names[]
        = { QStringLiteral("Ann Lee"), QStringLiteral("Bo Chen"), QString(), QStringLiteral("Dara Okafor") };
    const QDateTime start(QDate(2026, 6, 1), QTime(9, 0));
    QRandomGenerator random(7); // the same shots every run
    QList<ResultRecord> records;
    for (int i = 0; i < 360; ++i) {
        ResultRecord r;
        r.username = QStringLiteral("ann");
        // Three in five attempts go to the first title and one in five to each of the others: i %
        // 5 of 0, 1 or 2 gives index 0, 3 gives 1 and 4 gives 2. Over 360 attempts that is 216, 72
        // and 72.
        r.examTitle = titles[i % 5 < 3 ? 0 : i % 5 - 2];
        QStringList lines;
        int right = 0;
        // Later attempts do better, so the progress climbs.
        const int learning = (360 - i) / 60;
        for (int q = 0; q < 8; ++q) {
            const Asked& asked = pool[q];
            // The draw is 0 to 9, so a question is missed in (difficulty - learning) of 10 cases.
            // With difficulty 8 that is 8 in 10 for the oldest attempt, where learning is 0, and 3
            // in 10 at i = 60, where it is 5. A difference of zero or less makes the answer right
            // every time.
            const bool correct = random.bounded(10) >= asked.difficulty - learning;
            right += correct ? 1 : 0;
            // The object is left open here so that tags can be added before the closing brace.
            // Choice "a" is the correct one in each entry, so a miss selects "b". Passing all
            // values to one arg call keeps a percent sign in a question from being taken for a
            // placeholder.
            QString line = QStringLiteral(
                R"({"number":%1,"question":"%2","type":"single","choices":[{"label":"a","text":"One"},{"label":"b","text":"Two"}],"selected":["%3"],"correct":["a"],"status":"%4")")
                               .arg(QString::number(q + 1), QString::fromUtf8(asked.text),
                                   correct ? QStringLiteral("a") : QStringLiteral("b"),
                                   correct ? QStringLiteral("correct") : QStringLiteral("wrong"));
            if (asked.tags)
                line += QStringLiteral(R"(,"tags":)") + QString::fromUtf8(asked.tags);
            lines << line + u'}';
        }
        r.details = lines.join(u'\n');
        r.total = 8;
        r.score = right;
        // Whole-number division: 5 of 8 gives 62 and fails, 6 of 8 gives 75 and passes, so six
        // right answers are needed for the 70 percent.
        r.percent = right * 100 / 8;
        r.passed = r.percent >= 70;
        // Records run from newest to oldest, three hours apart: i = 0 lies 45 days after the start
        // and i = 359 three hours after it. The learning value falls with i in step with this.
        r.timestamp
            = start.addSecs(qint64(360 - i) * 3 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Every fourth attempt has an empty candidate name, so the insights also have to show
        // attempts with no name.
        r.candidate = names[i % 4];
        // Every seventh attempt has -1 in place of a duration. The others spread over 240 to 839
        // seconds; i = 12 gives 240 + 636 % 600 = 276.
        r.durationSeconds = i % 7 == 0 ? -1 : 240 + (i * 53) % 600;
        records << r;
    }
    return results::toJsonText(records).toUtf8();
}

// Looks a widget up by object name and type at any depth. It returns null when either does not
// match, and many callers below use the result unchecked, so renaming a widget in the interface
// means changing its name here too.
template <class T = QWidget> T* find(QWidget* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}

// Moves keyboard focus the way a user does, so the focus ring shows.
void tabTo(QWidget* target)
{
    // The target must not be null. The loop gives up after 60 presses, so a target outside the tab
    // order leaves the focus elsewhere without a message. The window has to be active, since
    // otherwise no widget counts as the focus widget.
    QWidget* window = target->window();
    for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
    }
}

// Drags a source onto a target with the mouse, as a candidate does.
void dragOnto(DragDropExamQuestion* canvas, const char* source, const char* target)
{
    // Does nothing when either name is unknown to the canvas.
    SourceMoveBox* box = canvas->sourceBox(QString::fromLatin1(source));
    DropTarget* zone = canvas->dropTarget(QString::fromLatin1(target));
    if (!box || !zone)
        return;
    const QPoint start = box->rect().center();
    // All the mouse events go to the source box, so the centre of the target is converted into the
    // box's own coordinates by way of the screen.
    const QPoint end = box->mapFromGlobal(zone->mapToGlobal(zone->rect().center()));
    QTest::mousePress(box, Qt::LeftButton, {}, start);
    // A short move comes first, so the box sees the pointer leave the press point before it jumps
    // to the target.
    QTest::mouseMove(box, start + QPoint(12, 6));
    QTest::mouseMove(box, end);
    QTest::mouseRelease(box, Qt::LeftButton, {}, end);
}

// Once the question's picture is in: one source on its target, a second on
// the same target where it does not belong, a third left; then the answer
// shown, or the keyboard on the second source.
void answerDragDrop(AppShell* shell, bool focusSource)
{
    auto* canvas = shell->findChild<DragDropExamQuestion*>();
    if (!canvas || !canvas->hasPicture()) {
        // Tries again every 100 ms instead of blocking, because the picture can only arrive while
        // the event loop runs. With the shell as context, the retries end when it is destroyed.
        QTimer::singleShot(100, shell, [shell, focusSource] { answerDragDrop(shell, focusSource); });
        return;
    }
    dragOnto(canvas, "S1", "T1");
    dragOnto(canvas, "S2", "T1");
    if (focusSource)
        tabTo(canvas->sourceBox(QStringLiteral("S2")));
    else
        QTest::keyClick(find(shell, "examView"), Qt::Key_A);
}

// Brings the running application into the named scene. It must run after the root view has
// started, because it looks for the shell inside the root's content. Most scenes switch page at
// once and put clicks and keys in a timer, so that the page is laid out before its widgets are
// used.
void stage(const QString& scene, RootView& root)
{
    auto* shell = root.content()->findChild<AppShell*>();
    // Every scene starts from this exam. The navigator scene adds to it and the drag-and-drop
    // scenes replace it.
    shell->exam() = sampleExam();
    if (scene == QLatin1String("builder")) {
        shell->setPageIndex(AppShell::BuilderPage);
    } else if (scene == QLatin1String("editor") || scene == QLatin1String("editor-combo")) {
        // Index 1 is the multiple-choice question. The dialog is opened without blocking, so the
        // timer for the combo box can still be set, and it deletes itself when closed.
        auto* dialog = new QuestionEditorDialog(shell->exam().questions.at(1), nullptr, shell);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        if (scene == QLatin1String("editor-combo"))
            QTimer::singleShot(400, dialog, [dialog] { find<QComboBox>(dialog, "typeCombo")->showPopup(); });
    } else if (scene == QLatin1String("settings") || scene == QLatin1String("settings-combo")) {
        shell->setPageIndex(AppShell::SettingsPage);
        if (scene == QLatin1String("settings-combo"))
            QTimer::singleShot(400, shell, [shell] { find<QComboBox>(shell, "themeCombo")->showPopup(); });
    } else if (scene == QLatin1String("settings-database")) {
        // The results database section at the foot of the page.
        shell->setPageIndex(AppShell::SettingsPage);
        // The scroll bar's maximum is right only once the page has been laid out, hence the delay.
        QTimer::singleShot(300, shell, [shell] {
            auto* page = find<QScrollArea>(shell, "settingsScroll");
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        });
    } else if (scene == QLatin1String("confirm")) {
        // Static because the timer uses it after this function has returned; that is also why the
        // lambda needs no capture. The answer is ignored.
        static QtConfirmDialog confirm(root.window());
        QTimer::singleShot(200, shell, [] {
            confirm.ask({ QStringLiteral("Replace the current exam?"),
                            QStringLiteral("Networking basics has 3 questions that are not saved."),
                            QStringLiteral("Replace"), QStringLiteral("Cancel") },
                [](bool) {});
        });
    } else if (scene == QLatin1String("report")) {
        QList<TxtBlockReport> skipped;
        skipped << TxtBlockReport { 2, 7, QStringLiteral("no answer line"), QStringLiteral("Which port?") }
                << TxtBlockReport { 5, 31, QStringLiteral("fewer than two choices"),
                       QStringLiteral("Pick the protocol that resolves names") };
        auto* dialog = new ImportReportDialog(QStringLiteral("bank.txt"), skipped, shell);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(200, dialog, [dialog] { dialog->open(); });
    } else if (scene == QLatin1String("menu")) {
        shell->setPageIndex(AppShell::BuilderPage);
        QTimer::singleShot(300, shell, [shell] {
            // The popup call returns at once and leaves the menu open for the shot, just below the
            // title field.
            auto* title = find<QLineEdit>(shell, "examTitleField");
            QMenu* menu = title->createStandardContextMenu();
            menu->popup(title->mapToGlobal(QPoint(40, title->height())));
        });
    } else if (scene == QLatin1String("import")) {
        shell->setPageIndex(AppShell::ImportPage);
    } else if (scene == QLatin1String("import-progress")) {
        // A long import under way, with a message stacked above it.
        shell->setPageIndex(AppShell::ImportPage);
        // The panel wants a shared pointer, but this object is static, so the pointer gets a
        // deleter that does nothing. Being static, the progress also outlives this call while the
        // panel shows it.
        static TaskProgress progress;
        progress.set(420);
        auto* panel = find<TaskPanel>(shell, "taskPanel");
        // With no delay the panel shows as soon as the task starts. The task's own callback is
        // empty, as no real import runs behind it.
        panel->setShowDelay(0);
        panel->start(QStringLiteral("Importing networking-practice-bank-2026-final.txt"),
            std::shared_ptr<const TaskProgress>(&progress, [](const TaskProgress*) {}), [] {});
        shell->snack(QStringLiteral("Saved .exam with embedded images"));
    } else if (scene == QLatin1String("exam") || scene == QLatin1String("exam-multiple")) {
        shell->setPageIndex(AppShell::TakeExamPage);
        // Typing a name and pressing Return starts the exam; before that the page only asks for
        // the candidate. The multiple-choice scene then moves one question to the right.
        QTimer::singleShot(300, shell, [shell, scene] {
            auto* name = find<QLineEdit>(shell, "candidateNameEdit");
            QTest::keyClicks(name, QStringLiteral("Ann"));
            QTest::keyClick(name, Qt::Key_Return);
            if (scene == QLatin1String("exam-multiple"))
                QTest::keyClick(find(shell, "examView"), Qt::Key_Right);
        });
    } else if (scene == QLatin1String("exam-navigator")) {
        // Forty questions, some answered and flagged, the second revealed
        // with one right and one wrong choice; the navigator open at any size
        // and the keyboard in it.
        Exam& exam = shell->exam();
        // Adds questions 4 to 40 by repeating the first three in turn, so index i has the same
        // type as index i % 3. Each is copied into a local before the append, which may move the
        // list's storage.
        for (int i = 3; i < 40; ++i) {
            Question copy = exam.questions.at(i % 3);
            copy.qnum = i + 1;
            exam.questions << copy;
        }
        shell->setPageIndex(AppShell::TakeExamPage);
        QTimer::singleShot(300, shell, [shell] {
            auto* name = find<QLineEdit>(shell, "candidateNameEdit");
            QTest::keyClicks(name, QStringLiteral("Ann"));
            QTest::keyClick(name, Qt::Key_Return);
            auto* view = find<ExamView>(shell, "examView");
            // The key is pressed only when the navigator is closed, so it ends up open whether or
            // not the window is wide enough to show it from the start.
            if (!view->isNavigatorOpen())
                QTest::keyClick(view, Qt::Key_N);
            // Looks the tile up at each call instead of keeping a pointer, so it acts on the
            // question shown at that moment.
            const auto tap = [shell](const char* tile) {
                auto* w = find(shell, tile);
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
            };
            // Walks the first 14 questions and stops on the 15th. Index 1 gets A, which is right,
            // and B, which is wrong. Indexes with p % 3 == 2 are true or false and have no
            // lettered tiles, so they stay empty, as do 6 and 10. Of the rest, single-choice
            // questions get B and multiple-choice ones C.
            for (int p = 0; p < 14; ++p) {
                if (p == 1) {
                    tap("choiceTile_A");
                    tap("choiceTile_B");
                } else if (p % 3 != 2 && p != 6 && p != 10) {
                    tap(p % 3 == 0 ? "choiceTile_B" : "choiceTile_C");
                }
                // Flags two answered questions, 3 and 12, and one empty one, 8, so the navigator
                // shows a flag with and without an answer.
                if (p == 3 || p == 8 || p == 12)
                    QTest::mouseClick(find(shell, "examFlag"), Qt::LeftButton);
                QTest::keyClick(view, Qt::Key_Right);
            }
            auto* grid = find<QListView>(shell, "examNavigator");
            // Clicks the second cell to go back to the half-right question, which Space then
            // reveals. The click goes to the viewport because that is the widget in which an item
            // view receives its mouse events.
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
            QTest::keyClick(view, Qt::Key_Space);
            // Keyboard focus two cells on, to show its ring beside the current one.
            QTest::keyClick(view, Qt::Key_Tab);
            QTest::keyClick(grid, Qt::Key_Right);
            QTest::keyClick(grid, Qt::Key_Right);
        });
    } else if (scene.startsWith(QLatin1String("exam-dragdrop"))) {
        // The picture canvas, or the two panels when the targets have no place.
        shell->exam() = test::dragDropExam(scene != QLatin1String("exam-dragdrop-panels"));
        shell->setPageIndex(AppShell::TakeExamPage);
        // Any other scene name with this prefix also gets the picture canvas; only the "-panels"
        // and "-focus" endings change something.
        const bool focusSource = scene == QLatin1String("exam-dragdrop-focus");
        QTimer::singleShot(300, shell, [shell, focusSource] {
            auto* name = find<QLineEdit>(shell, "candidateNameEdit");
            QTest::keyClicks(name, QStringLiteral("Ann"));
            QTest::keyClick(name, Qt::Key_Return);
            answerDragDrop(shell, focusSource);
        });
    } else if (scene == QLatin1String("results")) {
        shell->setPageIndex(AppShell::ResultsPage);
        // The stored results need time to load before the click. The point lies near the top of
        // the list, so it opens the first result.
        QTimer::singleShot(500, shell, [shell] {
            auto* list = find<QListView>(shell, "resultsList");
            if (list)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(200, 30));
        });
    } else if (scene == QLatin1String("results-database")) {
        // Nothing to click here: what sets this scene apart is the database address and waiting
        // results that main stores beforehand.
        shell->setPageIndex(AppShell::ResultsPage);
    } else if (scene == QLatin1String("insights")) {
        shell->setPageIndex(AppShell::ResultsPage);
        QTimer::singleShot(500, shell, [shell] {
            if (auto* tab = find<QPushButton>(shell, "resultsInsightsTab"))
                QTest::mouseClick(tab, Qt::LeftButton);
        });
    } else if (scene == QLatin1String("review") || scene == QLatin1String("review-wrong")) {
        shell->setPageIndex(AppShell::ResultsPage);
        // Step by step as the stored results arrive: open the second result,
        // which holds full details, press its Review, then move on once.
        auto* timer = new QTimer(shell);
        timer->setInterval(150);
        // Each tick looks at how far the interface has come, furthest stage first, and takes one
        // step at most. The review view is tested before the button and the button before the
        // list, so an earlier step is not repeated once a later one is reached. The timer stops
        // only when the view has the focus.
        QObject::connect(timer, &QTimer::timeout, shell, [shell, scene, timer] {
            if (QWidget* view = find(shell, "reviewView")) {
                // The arrows are the view's once it has the focus.
                if (!view->hasFocus())
                    return;
                // The review opens on the right answer, so one step on shows the wrong one.
                if (scene == QLatin1String("review-wrong"))
                    QTest::keyClick(view, Qt::Key_Right);
                timer->stop();
                return;
            }
            if (QWidget* review = find(shell, "resultReview"); review && review->isVisible()) {
                QTest::mouseClick(review, Qt::LeftButton);
                return;
            }
            auto* list = find<QListView>(shell, "resultsList");
            // Waits for two rows, because the second would have no valid index or rectangle before
            // that.
            if (list && list->isVisible() && list->model()->rowCount() > 1) {
                const QRect second = list->visualRect(list->model()->index(1, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(200, 30));
            }
        });
        timer->start();
    } else if (scene == QLatin1String("focus-field")) {
        shell->setPageIndex(AppShell::SettingsPage);
        QTimer::singleShot(300, shell, [shell] { tabTo(find(shell, "timeLimitField")); });
    } else if (scene == QLatin1String("focus-button")) {
        shell->setPageIndex(AppShell::BuilderPage);
        QTimer::singleShot(300, shell, [shell] { tabTo(find(shell, "addQuestionButton")); });
    } else if (scene == QLatin1String("focus-rail")) {
        shell->setPageIndex(AppShell::BuilderPage);
        QTimer::singleShot(300, shell, [shell] {
            tabTo(find(shell, "railBuilder"));
            // The ring may be null, so each value printed has a fallback.
            auto* r = FocusRing::current();
            qWarning() << r << (r ? r->geometry() : QRect()) << (r ? r->isVisible() : false)
                       << (r ? r->parentWidget() : nullptr);
        });
    } else {
        // The application keeps running with the start page shown, so a mistyped scene is noticed
        // only by this message.
        std::fprintf(stderr, "unknown scene\n");
    }
}

} // namespace

// Fills the fakes first, registers them before the root view is shown, then sets the theme and the
// scene once the view reports that it has started. The handlers capture locals by reference, which
// holds because exec keeps main from returning while they can run.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: quizmoor-gallery THEME[-dark] SCENE [WIDTH HEIGHT]\n");
        return 2;
    }
    // "pink-dark" is the pink theme on a desktop that prefers dark.
    QString theme = QString::fromLocal8Bit(argv[1]);
    const bool dark = theme.endsWith(QLatin1String("-dark"));
    // Removes the five characters of "-dark", leaving the plain theme name to be set later.
    if (dark)
        theme.chop(5);
    const QString scene = QString::fromLocal8Bit(argv[2]);
    // The size counts only when both numbers are given; a width alone leaves 1280 by 800. Text
    // that is not a number becomes 0.
    const int width = argc > 4 ? QByteArray(argv[3]).toInt() : 1280;
    const int height = argc > 4 ? QByteArray(argv[4]).toInt() : 800;

    // Declared before the root view, so it is destroyed after it.
    test::Fakes fakes;
    fakes.desktop->dark = dark;
    fakes.preferences->values.insert(
        QStringLiteral("results"), scene == QLatin1String("insights") ? manyResults() : sampleResults());
    if (scene == QLatin1String("settings-database") || scene == QLatin1String("results-database"))
        fakes.preferences->values.insert(QString::fromLatin1(results::databaseKey),
            QByteArrayLiteral("postgresql://trainer@db.lan:5432/quizmoor?sslmode=require&connect_timeout=1"));
    // Two results wait to be sent to a server that cannot be reached.
    if (scene == QLatin1String("results-database"))
        fakes.preferences->values.insert(QString::fromLatin1(results::outboxKey), sampleResults());
    RootView root;
    fakes.registerAll(root.registry());
    root.setWindowTitle(QStringLiteral("Quizmoor"));
    root.setGeometry(0, 0, width, height);
    // The root view starts the application from the event loop.
    QObject::connect(&root, &RootView::started, &root, [&] {
        // The theme is set first and the scene follows 100 ms later, so pages and dialogs open in
        // the chosen theme.
        appThemeName().setValue(theme);
        QTimer::singleShot(100, &root, [&] { stage(scene, root); });
    });
    root.show();
    root.activateWindow();
    return app.exec();
}
