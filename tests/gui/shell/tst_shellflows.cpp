/*
 * Drives a whole AppShell through its widgets, with fake services behind it, and checks what the
 * services were asked, what the snack bar says and what the exam and the results hold. A test
 * usually fills the fakes with stored values and queued answers, starts the shell, then clicks and
 * types as a user would. The fakes outlive a shell within one test, so dropping the shell and
 * starting another acts as a restart of the program. Storing, saving and importing end later than
 * the click that began them, so tests wait with settle or a QTRY macro before they compare.
 */
#include "core/model/ExamFile.h"
#include "core/model/ResultRecord.h"
#include "core/session/Scoring.h"
#include "gui/builder/QuestionEditorDialog.h"
#include "gui/dragdrop/DragDropEditorBox.h"
#include "gui/dragdrop/DragDropEditorPainter.h"
#include "gui/dragdrop/DragDropExamQuestion.h"
#include "gui/dragdrop/DragDropMappingEditor.h"
#include "gui/dragdrop/DropTarget.h"
#include "gui/dragdrop/MappingSourceEntry.h"
#include "gui/dragdrop/MappingTargetEntry.h"
#include "gui/dragdrop/SourceMoveBox.h"
#include "gui/exam/TakeExamView.h"
#include "gui/shell/AppShell.h"
#include "gui/shell/SnackBar.h"
#include "gui/shell/TaskPanel.h"
#include "platform/PlatformRegistry.h"
#include "support/DragDropFixture.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

using namespace quizmoor;
using namespace quizmoor::test;

namespace {

// A real mouse drag from one widget's point to another widget's point.
void dragBetween(QWidget* from, QPoint start, QWidget* onto, QPoint at)
{
    // The first move of 12 by 6 pixels has a Manhattan length of 18, above Qt's default drag
    // distance of 10. A widget that waits for that distance thus starts its drag near the source,
    // before the pointer jumps to the target.
    QTest::mousePress(from, Qt::LeftButton, {}, start);
    QTest::mouseMove(from, start + QPoint(12, 6));
    // The events all go to the pressed widget, as they do while a button is held down. The end
    // point on the other widget is therefore converted to the first one's coordinates, where it
    // may lie far outside its rectangle.
    const QPoint end = from->mapFromGlobal(onto->mapToGlobal(at));
    QTest::mouseMove(from, end);
    QTest::mouseRelease(from, Qt::LeftButton, {}, end);
}

void dragOnto(QWidget* from, QWidget* onto)
{
    dragBetween(from, from->rect().center(), onto, onto->rect().center());
}

} // namespace

// The shell's save, results-store and import flows against fake services.
class TstShellFlows : public QObject {
    Q_OBJECT

private:
    Fakes m_fakes;
    // The shell is built on the registry and the registry is filled from the fakes. Members are
    // destroyed in reverse order, so the shell goes first and the fakes last; cleanup keeps the
    // same order when it resets them.
    std::unique_ptr<PlatformRegistry> m_registry;
    std::unique_ptr<AppShell> m_shell;

    void start()
    {
        // Assigning the new registry destroys the previous one, so a test that restarts has to
        // reset m_shell before it calls start again. The new registry is filled from the same
        // fakes, which is how stored values survive the restart.
        m_registry = std::make_unique<PlatformRegistry>();
        m_fakes.registerAll(*m_registry);
        m_shell = std::make_unique<AppShell>(*m_registry);
        m_shell->resize(1280, 800);
        m_shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_shell.get()));
    }
    // Waits until the results store is neither read nor written.
    void settle() { QTRY_VERIFY(!m_shell->isStoringResults()); }
    // Looks the widget up by its object name anywhere below the shell and clicks its centre. A
    // missing widget is reported by name, but by default the check returns from this helper alone
    // and the calling test goes on.
    void click(const char* name)
    {
        QWidget* w = m_shell->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(w, name);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Gives the message on screen followed by the ones still queued, in the order they are shown.
    // An empty current text adds no entry, so an empty list means that nothing is showing and
    // nothing waits.
    QStringList shownMessages() const
    {
        const SnackBar* bar = m_shell->findChild<SnackBar*>();
        QStringList all = bar->pending();
        if (!bar->currentText().isEmpty())
            all.prepend(bar->currentText());
        return all;
    }
    // The exam "Mine" with three numbered questions, on a builder page drawn
    // from it.
    void startWithMine()
    {
        // The questions are put straight into the shell's exam, which does not count as an edit:
        // an exam file opened afterwards replaces them without a question. B is the right choice
        // of each one, so a test scores a point by clicking choiceTile_B.
        start();
        m_shell->exam().title = QStringLiteral("Mine");
        for (int i = 1; i <= 3; ++i) {
            Question q(QStringLiteral("single"), QStringLiteral("Q") + QString::number(i));
            q.choices = { Choice { QStringLiteral("A"), QStringLiteral("a"), {}, {} },
                Choice { QStringLiteral("B"), QStringLiteral("b"), {}, {} } };
            q.correct = { QStringLiteral("B") };
            q.qnum = i;
            m_shell->exam().questions << q;
        }
        m_shell->setPageIndex(AppShell::BuilderPage);
        // Shortcuts such as Ctrl+O are delivered to the active window, so the tests that type them
        // need this wait.
        m_shell->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
    }
    // Returns null when no such child exists. Tests use that as well, to check that a part of a
    // page is gone or to wait until a rebuilt page has it.
    template <class T = QWidget> T* find(const char* name) const
    {
        return m_shell->findChild<T*>(QString::fromLatin1(name));
    }
    void ctrl(QWidget* target, Qt::Key key) { QTest::keyClick(target, key, Qt::ControlModifier); }
    // Queues the file the next Ctrl+O opens.
    void queueFile(const QString& name, const QByteArray& bytes)
    {
        // The bytes travel with the answer, so no file has to exist at the path given. The last
        // field is the read error, and empty means that the file was read.
        m_fakes.fileOpenDialog->answers
            << OpenedFile { name, QStringLiteral("/x/") + name, bytes, QString() };
    }
    static QByteArray otherExam()
    {
        // Two questions tell this exam apart from the three of Mine. One carries the number 10 and
        // the other none, and neither has choices, which an import still accepts.
        return R"({"title": "Imported", "questions": [{"text": "a", "qnum": 10}, {"text": "b"}]})";
    }
    static ResultRecord record(const QString& user)
    {
        // Sets just enough to tell records apart by user name. The timestamp, the candidate and
        // the details keep their defaults unless a test fills them in.
        ResultRecord r;
        r.username = user;
        r.examTitle = QStringLiteral("Net");
        r.total = 1;
        return r;
    }

private slots:

    // The first shell leaves an attempt in the preferences, and a second one on the same fakes
    // opens on the take-exam page and offers to resume it. Refusing the confirmation changes
    // neither the offer nor the stored attempt. Accepting it removes both stored keys, the attempt
    // and its exam, and brings the name field back.
    void aLeftAttemptIsDiscardedOnlyWhenConfirmed()
    {
        startWithMine();
        m_shell->setPageIndex(AppShell::TakeExamPage);
        QTRY_VERIFY(find("candidateNameEdit")->isVisible());
        QTest::keyClicks(find<QLineEdit>("candidateNameEdit"), QStringLiteral("Ann"));
        QTest::keyClick(find<QLineEdit>("candidateNameEdit"), Qt::Key_Return);
        QTest::keyClick(find("examView"), Qt::Key_Right);
        settle();
        // The window goes away mid-attempt, as a crash would take it.
        m_shell.reset();
        QVERIFY(m_fakes.preferences->values.contains(QStringLiteral("attempt")));

        m_registry.reset();
        start();
        settle();
        QCOMPARE(m_shell->pageIndex(), int(AppShell::TakeExamPage));
        QTRY_VERIFY(find("resumeOffer")->isVisible());
        QVERIFY(!find("candidateNameField")->isVisible());

        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is handled. The request can therefore be checked on the next line
        // without a wait.
        m_fakes.confirm->answers << false;
        click("discardAttemptButton");
        QCOMPARE(m_fakes.confirm->requests.constLast().question, QStringLiteral("Discard the attempt?"));
        settle();
        QVERIFY(find("resumeOffer")->isVisible());
        QVERIFY(m_fakes.preferences->values.contains(QStringLiteral("attempt")));

        m_fakes.confirm->answers << true;
        click("discardAttemptButton");
        settle();
        QVERIFY(!find("resumeOffer")->isVisible());
        QVERIFY(find("candidateNameField")->isVisible());
        QVERIFY(!m_fakes.preferences->values.contains(QStringLiteral("attempt")));
        QVERIFY(!m_fakes.preferences->values.contains(QStringLiteral("attempt-exam")));
    }

    // Qt Test calls this before each test function and each data row, wherever it stands among the
    // slots. New fakes drop the stored values, queued answers and recorded requests of the test
    // before. The shell is not started here, since many tests fill the store first.
    void init() { m_fakes = Fakes(); }
    void cleanup()
    {
        m_shell.reset();
        m_registry.reset();
    }

    void savesTheExamThroughTheFileSaver()
    {
        start();
        m_shell->exam().title = QStringLiteral("CCNA: Day 1");
        m_shell->exam().questions << Question(QStringLiteral("single"), QStringLiteral("Q"));
        click("saveExamButton");
        QCOMPARE(m_fakes.fileSaver->requests.size(), 1);
        // Held by reference, so the bytes compared at the end are those the request has once the
        // success message is up.
        const auto& request = m_fakes.fileSaver->requests.first();
        // The colon and the space after it each become an underscore, which gives the two in a
        // row, and the space before the 1 becomes the last one.
        QCOMPARE(request.proposedName, QStringLiteral("CCNA__Day_1.exam"));
        QCOMPARE(request.mimeType, QStringLiteral("application/json"));
        QTRY_COMPARE(shownMessages(), QStringList { QStringLiteral("Saved .exam with embedded images") });
        QCOMPARE(request.bytes, ExamFile::serialize(m_shell->exam()));
    }

    // Cancelling says nothing; a failure says which file and why.
    void saveOutcomesAreTold_data()
    {
        QTest::addColumn<SaveResult>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelled") << SaveResult { SaveResult::Outcome::Cancelled, {}, {} } << QStringList();
        QTest::newRow("failed") << SaveResult {
            SaveResult::Outcome::Failed, {}, QStringLiteral("No space left on device")
        } << QStringList { QStringLiteral("Could not save Mine.exam: No space left on device") };
        // With no reason from the saver the message falls back to a general one, so the text after
        // the colon is not left empty.
        QTest::newRow("failed without a reason") << SaveResult { SaveResult::Outcome::Failed, {},
            {} } << QStringList { QStringLiteral("Could not save Mine.exam: the file could not be written") };
    }
    void saveOutcomesAreTold()
    {
        QFETCH(SaveResult, result);
        QFETCH(QStringList, messages);
        start();
        m_shell->exam().title = QStringLiteral("Mine");
        // Sets the outcome of the next save. With nothing queued the fake reports success, which
        // the test before this one relies on.
        m_fakes.fileSaver->answers << result;
        click("saveExamButton");
        QCOMPARE(m_fakes.fileSaver->requests.size(), 1);
        QTRY_COMPARE(shownMessages(), messages);
        QTRY_COMPARE(m_shell->cursor().shape(), Qt::ArrowCursor); // the busy cursor is gone
    }

    // The results page's exports and a result's report go through the file
    // saver; the bytes are the files' own, and the outcome is told.
    void resultFilesAreSavedThroughTheFileSaver_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::optional<SaveResult>>("answer"); // nothing: saved
        QTest::addColumn<QString>("proposedName");
        QTest::addColumn<QByteArray>("bytes"); // the whole file, or how it starts
        QTest::addColumn<QStringList>("messages");
        // The newer attempt comes first. The candidate's name is quoted because it holds a comma,
        // while a missing candidate or duration leaves its column empty, as in the second record.
        // Lines end in CR LF, the last one included.
        const QByteArray attempts
            = "timestamp,candidate,username,exam_title,score,total,percent,passed,duration_seconds\r\n"
              "2026-01-02 09:30:00,\"Ann, B\",b,Net,1,1,100,true,30\r\n"
              "2026-01-01 08:00:00,,a,Net,0,1,0,false,\r\n";
        // This export has a line for each answered question in the details. The older record has
        // no details, so one line follows the header.
        const QByteArray answers
            = "timestamp,candidate,exam_title,number,type,status,question,selected,correct\r\n"
              "2026-01-02 09:30:00,\"Ann, B\",Net,1,single,correct,Q1,B,B\r\n";
        // The name joins the exam's title with the attempt's time. The space becomes an underscore
        // and the colons are dropped, so 2026-01-02 09:30:00 turns into 2026-01-02_093000.
        const QString report = QStringLiteral("Net-2026-01-02_093000.pdf");
        const SaveResult full { SaveResult::Outcome::Failed, {}, QStringLiteral("No space left on device") };
        QTest::newRow("attempts") << QStringLiteral("exportCsvButton") << std::optional<SaveResult>()
                                  << QStringLiteral("results.csv") << attempts
                                  << QStringList { QStringLiteral("Saved results.csv") };
        QTest::newRow("answers") << QStringLiteral("exportAnswersCsvButton") << std::optional<SaveResult>()
                                 << QStringLiteral("answers.csv") << answers
                                 << QStringList { QStringLiteral("Saved answers.csv") };
        QTest::newRow("attempts, disk full")
            << QStringLiteral("exportCsvButton") << std::optional<SaveResult>(full)
            << QStringLiteral("results.csv") << attempts
            << QStringList { QStringLiteral("Could not save results.csv: No space left on device") };
        QTest::newRow("report") << QStringLiteral("resultSavePdf") << std::optional<SaveResult>() << report
                                << QByteArray("%PDF-") << QStringList { QStringLiteral("Saved ") + report };
        QTest::newRow("report, disk full") << QStringLiteral("resultSavePdf")
                                           << std::optional<SaveResult>(full) << report << QByteArray("%PDF-")
                                           << QStringList { QStringLiteral("Could not save ") + report
                                                  + QStringLiteral(": No space left on device") };
        // The empty bytes are compared too: after a cancelled save the recorded request must hold
        // no file content.
        QTest::newRow("cancelled") << QStringLiteral("exportAnswersCsvButton")
                                   << std::optional<SaveResult>(
                                          SaveResult { SaveResult::Outcome::Cancelled, {}, {} })
                                   << QStringLiteral("answers.csv") << QByteArray() << QStringList();
    }
    void resultFilesAreSavedThroughTheFileSaver()
    {
        QFETCH(QString, button);
        QFETCH(std::optional<SaveResult>, answer);
        QFETCH(QString, proposedName);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, messages);
        ResultRecord newer = record(QStringLiteral("b"));
        newer.candidate = QStringLiteral("Ann, B");
        newer.score = 1;
        newer.percent = 100;
        newer.passed = true;
        newer.timestamp = QStringLiteral("2026-01-02 09:30:00");
        newer.durationSeconds = 30;
        newer.details = QStringLiteral(
            R"({"number":1,"type":"single","status":"correct","question":"Q1","selected":["B"],"correct":["B"]})");
        ResultRecord older = record(QStringLiteral("a"));
        older.timestamp = QStringLiteral("2026-01-01 08:00:00");
        // The shell reads the store when it starts, so the records have to be there before. They
        // are stored newest first, the order the page and the export keep.
        m_fakes.preferences->values.insert(
            QStringLiteral("results"), results::toJsonText({ newer, older }).toUtf8());
        if (answer)
            m_fakes.fileSaver->answers << *answer;
        start();
        settle();
        m_shell->setPageIndex(AppShell::ResultsPage);
        auto* list = find<QListView>("resultsList");
        QTRY_VERIFY(list->isVisible());
        // The report button belongs to an opened row, unlike the two export buttons. The first row
        // is made current and opened with Return, so the report is the one for the newer attempt.
        if (button == QLatin1String("resultSavePdf")) {
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::keyClick(list, Qt::Key_Return);
        }
        auto* pressed = m_shell->findChild<QPushButton*>(button);
        QVERIFY(pressed);
        QTRY_VERIFY(pressed->isVisible());
        QVERIFY(pressed->isEnabled());
        QTest::mouseClick(pressed, Qt::LeftButton);

        QTRY_COMPARE(m_fakes.fileSaver->requests.size(), 1);
        const auto& request = m_fakes.fileSaver->requests.first();
        QCOMPARE(request.proposedName, proposedName);
        QCOMPARE(request.mimeType,
            proposedName.endsWith(QLatin1String(".pdf")) ? QStringLiteral("application/pdf")
                                                         : QStringLiteral("text/csv"));
        QTRY_COMPARE(shownMessages(), messages);
        QTRY_COMPARE(m_shell->cursor().shape(), Qt::ArrowCursor);
        // For a PDF just the signature at the start is compared, as the rest of the file is not
        // pinned here. The CSV exports are compared byte for byte.
        if (bytes == "%PDF-")
            QVERIFY(request.bytes.startsWith(bytes));
        else
            QCOMPARE(request.bytes, bytes);
    }

    void loadsStoredResultsAfterTheFirstDraw()
    {
        m_fakes.preferences->values.insert(QStringLiteral("results"),
            results::toJsonText({ record(QStringLiteral("b")), record(QStringLiteral("a")) }).toUtf8());
        start();
        // The list fills after start has returned, hence the wait. The stored order is kept, b
        // before a, and not sorted by user name.
        QTRY_COMPARE(m_shell->results().size(), 2);
        QCOMPARE(m_shell->results().first().username, QStringLiteral("b"));
        QVERIFY(m_fakes.preferences->writes.isEmpty()); // loading writes nothing
    }

    // Clear removes what is stored now, also records another instance added
    // after this one loaded; a failed clear keeps the list and says why.
    void clearing_data()
    {
        QTest::addColumn<bool>("storeWorks");
        QTest::newRow("cleared") << true;
        QTest::newRow("store fails") << false;
    }
    void clearing()
    {
        QFETCH(bool, storeWorks);
        const QString key = QStringLiteral("results");
        m_fakes.preferences->values.insert(
            key, results::toJsonText({ record(QStringLiteral("a")) }).toUtf8());
        start();
        QTRY_COMPARE(m_shell->results().size(), 1);
        // The store now holds two records while the shell still lists the one it loaded, as if
        // another instance had saved in between.
        const QByteArray other
            = results::toJsonText({ record(QStringLiteral("other")), record(QStringLiteral("a")) }).toUtf8();
        m_fakes.preferences->values.insert(key, other);
        m_shell->setPageIndex(AppShell::ResultsPage);
        if (!storeWorks) {
            m_fakes.preferences->failNextWrites = 1;
            // ignoreMessage silences the warning but also fails the test if the warning does not
            // come. It must be set before the click that causes it, and just for the row in which
            // the store fails.
            QTest::ignoreMessage(QtWarningMsg, "results not cleared: \"No space left on device\"");
        }
        click("clearResultsButton");
        settle();
        if (storeWorks) {
            QVERIFY(m_shell->results().isEmpty());
            // Clearing writes an empty array and keeps the key, so the next start reads a valid
            // list of no results.
            QCOMPARE(m_fakes.preferences->values.value(key), QByteArray("[]"));
            QVERIFY(shownMessages().isEmpty());
            return;
        }
        // The list still has the one record loaded at the start, while the store keeps both: a
        // failed clear changes neither side.
        QCOMPARE(m_shell->results().size(), 1);
        QCOMPARE(m_fakes.preferences->values.value(key), other);
        QCOMPARE(shownMessages(),
            QStringList { QStringLiteral("Results could not be cleared: No space left on device") });
    }

    // Whatever makes the stored results unreadable, they are never written
    // over without a byte-exact copy; without one, nothing is written.
    void neverWritesOverUnreadableResultsWithoutACopy_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: the store cannot be opened
        QTest::addColumn<int>("failingWrites");
        QTest::addColumn<QString>("message"); // empty: kept aside and cleared
        QTest::newRow("not JSON") << QByteArray("[{\"score\": 1}, oops") << 0 << QString();
        // These bytes are not valid UTF-8 and would change if they were decoded to text and
        // encoded again. The row thus shows that the copy is made from the raw bytes.
        QTest::newRow("invalid UTF-8") << QByteArray("[{\"username\": \"\xff\xfe\x80\"}]") << 0 << QString();
        QTest::newRow("wrong shape") << QByteArray("{\"score\": 1}") << 0 << QString();
        QTest::newRow("cannot be opened")
            << QByteArray() << 0
            << QStringLiteral("Results could not be cleared: the stored results cannot be read (Is a "
                              "directory) and are left as they are");
        // The one failing write hits the copy, which comes first. Clearing then has to stop before
        // it touches the results themselves.
        QTest::newRow("copy fails") << QByteArray("[oops") << 1
                                    << QStringLiteral("Results could not be cleared: the unreadable stored "
                                                      "results could not be kept aside: No space left on "
                                                      "device");
    }
    void neverWritesOverUnreadableResultsWithoutACopy()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, failingWrites);
        QFETCH(QString, message);
        const QString key = QStringLiteral("results");
        if (stored.isEmpty())
            m_fakes.preferences->unreadable.insert(key, QStringLiteral("Is a directory"));
        else
            m_fakes.preferences->values.insert(key, stored);
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^stored results cannot be read")));
        // Decoding replaces invalid bytes with U+FFFD, so the round trip gives back the same bytes
        // just for valid UTF-8. Such text reaches the parser, which adds a second warning. The
        // rows with invalid UTF-8 or a store that cannot be opened fail earlier and give the first
        // warning alone.
        if (!stored.isEmpty() && QString::fromUtf8(stored).toUtf8() == stored) // text the parser sees
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^stored results unreadable")));
        start();
        settle();
        QVERIFY(m_shell->results().isEmpty());
        // Told at once, not only when something is written.
        QCOMPARE(shownMessages().size(), 1);
        QVERIFY(shownMessages().first().startsWith(QStringLiteral("Saved results could not be read: ")));
        m_shell->setPageIndex(AppShell::ResultsPage);
        // Set after the start, so that the failure hits the first write that clearing makes.
        m_fakes.preferences->failNextWrites = failingWrites;
        if (message.isEmpty())
            QTest::ignoreMessage(
                QtInfoMsg, "unreadable stored results kept as \"results-unreadable-20260102-093000\"");
        else
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^results not cleared")));
        click("clearResultsButton");
        settle();
        if (!message.isEmpty()) {
            QVERIFY(m_fakes.preferences->writes.isEmpty());
            // In the row that cannot be opened, stored is empty and the key was not inserted. The
            // lookup then gives an empty array too, so the same comparison serves both failing
            // rows.
            QCOMPARE(m_fakes.preferences->values.value(key), stored);
            // The first message is the one about the failed read at the start, so it is skipped
            // here.
            QCOMPARE(shownMessages().mid(1), QStringList { message });
            return;
        }
        // Two writes in a fixed order: first the untouched bytes under a name of their own, then
        // the empty list over the results. In the other order a failed copy would come after the
        // data was gone. The name carries the fake clock's time, 2026-01-02 09:30:00.
        QCOMPARE(m_fakes.preferences->writes.size(), 2);
        QCOMPARE(m_fakes.preferences->writes.at(0),
            qMakePair(QStringLiteral("results-unreadable-20260102-093000"), stored));
        QCOMPARE(m_fakes.preferences->writes.at(1), qMakePair(key, QByteArray("[]")));

        // A second copy within the same second does not replace the first.
        m_fakes.preferences->values.insert(key, stored);
        // The fake clock has not moved since the first clear, so the name built from its time is
        // already taken and the new copy gets the suffix -2.
        QTest::ignoreMessage(
            QtInfoMsg, "unreadable stored results kept as \"results-unreadable-20260102-093000-2\"");
        click("clearResultsButton");
        settle();
        QCOMPARE(
            m_fakes.preferences->values.value(QStringLiteral("results-unreadable-20260102-093000")), stored);
        QCOMPARE(m_fakes.preferences->values.value(QStringLiteral("results-unreadable-20260102-093000-2")),
            stored);
    }

    // From the start form to the stored result and the results page, through
    // the shell and the fake store and clock. A failed write keeps the
    // attempt on the page, marked, says why, and can be saved again.
    void takingAnExamStoresTheResultFirst_data()
    {
        QTest::addColumn<bool>("storeWorks");
        QTest::newRow("saved") << true;
        QTest::newRow("store fails") << false;
    }
    // The store changes three times here: it begins with one record, gets another from outside
    // during the attempt, and receives the attempt at the end. The result must be written on top
    // of what the store holds at that moment, not over it with the list loaded at the start.
    void takingAnExamStoresTheResultFirst()
    {
        QFETCH(bool, storeWorks);
        const QString key = QStringLiteral("results");
        m_fakes.preferences->values.insert(
            key, results::toJsonText({ record(QStringLiteral("earlier")) }).toUtf8());
        start();
        QTRY_COMPARE(m_shell->results().size(), 1);
        Question q(QStringLiteral("single"), QStringLiteral("Which layer?"));
        q.choices = { Choice { QStringLiteral("A"), QStringLiteral("Network"), {}, {} },
            Choice { QStringLiteral("B"), QStringLiteral("Session"), {}, {} } };
        q.correct = { QStringLiteral("B") };
        // A title that looks like format markers is shown as it is.
        const QString title = QStringLiteral("Quiz %1 %2");
        m_shell->exam().title = title;
        // The same question twice, of which just the first gets an answer. That makes one point of
        // two, 50 percent, which does not pass.
        m_shell->exam().questions = { q, q };
        m_shell->setPageIndex(AppShell::TakeExamPage);
        QCOMPARE(find<QLabel>("takeExamSummary")->text(), QStringLiteral("Quiz %1 %2 • 2 questions"));

        QTest::keyClicks(
            m_shell->findChild<QLineEdit*>(QStringLiteral("candidateNameEdit")), QStringLiteral("Ann"));
        QTest::keyClick(m_shell->findChild<QLineEdit*>(QStringLiteral("candidateNameEdit")), Qt::Key_Return);
        QWidget* exam = m_shell->findChild<QWidget*>(QStringLiteral("examView"));
        QVERIFY(exam);
        QTest::mouseClick(m_shell->findChild<QWidget*>(QStringLiteral("choiceTile_B")), Qt::LeftButton);
        QTest::keyClick(exam, Qt::Key_Right);
        // Moves the fake clock from 09:30:00 to 09:31:15, the time that the result's timestamp
        // must show. The attempt is thus dated by when it was submitted.
        m_fakes.clock->advance(75);
        // Another instance stores a result while this attempt runs.
        m_fakes.preferences->values.insert(key,
            results::toJsonText({ record(QStringLiteral("other")), record(QStringLiteral("earlier")) })
                .toUtf8());
        if (!storeWorks) {
            m_fakes.preferences->failNextWrites = 1;
            QTest::ignoreMessage(
                QtWarningMsg, "finished attempt kept in memory only: \"No space left on device\"");
        }
        QTest::keyClick(exam, Qt::Key_Right); // the last position: submits

        // The page changes while the key press is handled, before the result is stored, so no wait
        // is needed here. The settle that follows is for the store.
        QCOMPARE(m_shell->pageIndex(), int(AppShell::ResultsPage));
        settle();
        const ResultRecord& first = m_shell->results().first();
        QCOMPARE(first.examTitle, title);
        QCOMPARE(first.score, 1);
        QCOMPARE(first.total, 2);
        QCOMPARE(first.percent, 50);
        QVERIFY(!first.passed);
        QCOMPARE(first.timestamp, QStringLiteral("2026-01-02 09:31:15"));
        // Copied because first refers into the shell's list, which saving again may replace before
        // the last comparisons.
        const ResultRecord submitted = first;
        QTRY_VERIFY(find<QListView>("resultsList") && find<QListView>("resultsList")->isVisible());
        auto* list = find<QListView>("resultsList");
        QVERIFY(list);
        if (!storeWorks) {
            // Nothing is lost: the record stays in the list, marked, and the user is told why.
            QCOMPARE(m_shell->results().size(), 2);
            // One of the two records counts as not saved: the attempt. The record that the other
            // instance stored is not listed yet and joins the list when a write succeeds.
            QCOMPARE(m_shell->unsavedResultCount(), 1);
            // The role after Qt::UserRole holds the row's second line of text. The mark has to be
            // at its end for the new attempt and must be missing from the older row.
            QVERIFY(list->model()
                        ->index(0, 0)
                        .data(Qt::UserRole + 1)
                        .toString()
                        .endsWith(QStringLiteral(" • Not saved")));
            QVERIFY(!list->model()
                         ->index(1, 0)
                         .data(Qt::UserRole + 1)
                         .toString()
                         .contains(QStringLiteral("Not saved")));
            QCOMPARE(shownMessages(),
                QStringList { QStringLiteral("Results could not be saved: No space left on device") });
            click("saveResultsAgainButton");
            settle();
            // A successful save builds the page again, so the wait is for a list view other than
            // the old one. The old pointer is compared but not used, since its view may be deleted
            // by then.
            QTRY_VERIFY(find<QListView>("resultsList") && find<QListView>("resultsList") != list);
            list = find<QListView>("resultsList");
            QVERIFY(!find<QWidget>("saveResultsAgainButton"));
        }
        // The list is what was written: this attempt before what is stored now.
        QCOMPARE(m_shell->unsavedResultCount(), 0);
        // Reads the store back the way a new start would. The order must be the submitted attempt,
        // then other, then earlier, and both the successful row and the one saved at the second
        // try have to end here.
        const auto stored = results::fromJsonText(QString::fromUtf8(m_fakes.preferences->values.value(key)));
        QVERIFY(stored);
        QCOMPARE(*stored, m_shell->results());
        QCOMPARE(stored->size(), 3);
        QCOMPARE(stored->first(), submitted);
        QCOMPARE(stored->at(1).username, QStringLiteral("other"));
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("Quiz %1 %2 • 1/2 (50%)"));
    }

    // Leaving with results that are not stored asks first; stored ones do not.
    void exitAsksOnlyWithUnsavedResults_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("exits");
        QTest::newRow("all stored") << false << false << 0 << 1;
        QTest::newRow("unsaved, quit") << true << true << 1 << 1;
        QTest::newRow("unsaved, cancel") << true << false << 1 << 0;
    }
    void exitAsksOnlyWithUnsavedResults()
    {
        QFETCH(bool, unsaved);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QFETCH(int, exits);
        start();
        m_shell->exam().questions = { Question(QStringLiteral("single"), QStringLiteral("Q")) };
        m_shell->setPageIndex(AppShell::TakeExamPage);
        if (unsaved) {
            m_fakes.preferences->failNextWrites = 1;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^finished attempt")));
        }
        QTest::keyClicks(find<QLineEdit>("candidateNameEdit"), QStringLiteral("Ann"));
        QTest::keyClick(find<QLineEdit>("candidateNameEdit"), Qt::Key_Return);
        // With a single question the last position is reached at once, so Right submits. The
        // question has no answer, which asks for confirmation, and the fake agrees when no answer
        // is queued.
        QTest::keyClick(find<QWidget>("examView"), Qt::Key_Right); // submits
        QCOMPARE(m_shell->pageIndex(), int(AppShell::ResultsPage));
        settle();
        // Submitting the unanswered question was confirmed; only quitting counts below.
        QCOMPARE(m_fakes.confirm->requests.size(), 1);
        m_fakes.confirm->requests.clear();
        // Queued in each row. Where all results are stored nothing is asked and the answer stays
        // unused, which the count of zero requests shows.
        m_fakes.confirm->answers << answer;
        click("exitButton");
        QCOMPARE(m_fakes.confirm->requests.size(), asked);
        if (asked) {
            QCOMPARE(m_fakes.confirm->requests.first().question,
                QStringLiteral("Quit without saving the results?"));
            QCOMPARE(m_fakes.confirm->requests.first().detail,
                QStringLiteral("1 finished attempt is not saved and will be lost."));
        }
        // The fake process records an exit code instead of ending the program, so the test can go
        // on after a quit and count it.
        QCOMPARE(m_fakes.process->exitCodes.size(), exits);
    }

    // The store is read and written off the window's thread: while a read
    // is held, the window is up, the results page says it is loading, a
    // submitted attempt is listed at once as being saved, and quitting
    // waits for the write instead of asking or losing it.
    // The choice of source shows only with a results database set; a server
    // out of reach leaves the result waiting and says why, and "All
    // machines" tells the failure instead of listing.
    void resultsSourcesFollowTheDatabaseSetting()
    {
        start();
        m_shell->setPageIndex(AppShell::ResultsPage);
        settle();
        // With no database set, the page has no bar for choosing a source at all, rather than a
        // hidden or disabled one.
        QVERIFY(!find("resultsSourceBar"));
        m_shell.reset();

        // A result left in the outbox by an earlier run. Its id is what the end of the test looks
        // for in the stored outbox text.
        ResultRecord waiting = record(QStringLiteral("ann"));
        waiting.id = QStringLiteral("0b8f2a4e-6a7c-4d1e-9f3a-2c5b7d9e1f20");
        // Nothing is expected to answer at this place, so sending fails. The connection gives up
        // after two seconds at the latest, well within the 15 seconds that the waits below allow.
        m_fakes.preferences->values.insert(QString::fromLatin1(results::databaseKey),
            QByteArrayLiteral("postgresql://nobody@127.0.0.1:1/quizmoor?connect_timeout=2"));
        m_fakes.preferences->values.insert(
            QString::fromLatin1(results::outboxKey), results::toJsonText({ waiting }).toUtf8());
        start();
        m_shell->setPageIndex(AppShell::ResultsPage);
        QTRY_VERIFY(find("resultsSourceBar"));
        QTRY_COMPARE_WITH_TIMEOUT(
            find<QLabel>("outboxStatus")->text(), QStringLiteral("1 result waiting to be sent"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(find<QLabel>("outboxError")->isVisible(), 15000);
        QVERIFY(find<QLabel>("outboxError")->text().startsWith(QStringLiteral("Last attempt: ")));
        // Sending can be tried again by hand after the failure, so the button must not stay
        // disabled.
        QVERIFY(find<QPushButton>("sendNowButton")->isEnabled());

        click("sourceAllTab");
        QTRY_VERIFY(find("examFilter"));
        // Clear removes the results stored on this machine, so the button is hidden while the
        // results of all machines are shown.
        QVERIFY(!find("clearResultsButton")->isVisible());
        // The status starts out empty and then says that it is loading. Both are ruled out, so the
        // wait ends at the text that tells how the query went.
        QTRY_VERIFY_WITH_TIMEOUT(!find<QLabel>("sharedStatus")->text().isEmpty()
                && find<QLabel>("sharedStatus")->text() != QStringLiteral("Loading…"),
            15000);
        // Still waiting, and still kept: nothing was lost to the failure.
        QVERIFY(m_fakes.preferences->values.value(QString::fromLatin1(results::outboxKey))
                    .contains(waiting.id.toUtf8()));
    }

    void resultsStoreNeverHoldsTheWindow()
    {
        // The semaphore starts with no permits, so a read of the store blocks its worker until the
        // test releases one. The guard releases plenty when the test returns, after a failed check
        // too, so that no worker is still blocked when cleanup destroys the shell. It holds its
        // own share of the semaphore.
        auto gate = std::make_shared<QSemaphore>();
        const auto releaseAll = qScopeGuard([gate] { gate->release(1000); });
        m_fakes.preferences->gate = gate;
        m_fakes.preferences->values.insert(
            QStringLiteral("results"), results::toJsonText({ record(QStringLiteral("earlier")) }).toUtf8());
        start();
        m_shell->setPageIndex(AppShell::ResultsPage);
        // The start has returned and the page is drawn although the read is still blocked, which
        // shows that the read does not run on the window's thread.
        QTRY_VERIFY(find("resultsLoading") && find("resultsLoading")->isVisible());
        QVERIFY(!find("clearResultsButton")->isEnabled());
        // One permit lets the first read finish. The next read, made when the attempt is stored,
        // blocks again.
        gate->release();
        QTRY_VERIFY(find<QListView>("resultsList") && find<QListView>("resultsList")->isVisible());
        QCOMPARE(find<QListView>("resultsList")->model()->rowCount(), 1);
        settle();

        m_shell->exam().title = QStringLiteral("Net");
        m_shell->exam().questions = { Question(QStringLiteral("single"), QStringLiteral("Q")) };
        m_shell->setPageIndex(AppShell::TakeExamPage);
        QTest::keyClicks(find<QLineEdit>("candidateNameEdit"), QStringLiteral("Ann"));
        QTest::keyClick(find<QLineEdit>("candidateNameEdit"), Qt::Key_Return);
        QTest::keyClick(find("examView"), Qt::Key_Right); // submits; the write waits at its read
        QCOMPARE(m_shell->pageIndex(), int(AppShell::ResultsPage));
        m_fakes.confirm->requests.clear(); // the unanswered question was confirmed
        QTRY_VERIFY(find<QListView>("resultsList") && find<QListView>("resultsList")->isVisible());
        // The row is there before the write has happened: one earlier record and the new attempt
        // on top, with a mark that it is being saved. The button for saving again is missing,
        // since nothing has failed yet.
        const QAbstractItemModel* rows = find<QListView>("resultsList")->model();
        QCOMPARE(rows->rowCount(), 2);
        QVERIFY(rows->index(0, 0).data(Qt::UserRole + 1).toString().endsWith(QStringLiteral(" • Saving…")));
        QVERIFY(!find("saveResultsAgainButton"));
        QVERIFY(m_shell->isStoringResults());

        // While the write is held, a click on exit neither asks nor quits. Once the permit arrives
        // the write ends, the result counts as stored and the exit follows without another click,
        // with code 0.
        click("exitButton");
        QVERIFY(m_fakes.process->exitCodes.isEmpty());
        gate->release();
        QTRY_COMPARE(m_fakes.process->exitCodes, QList<int> { 0 });
        QVERIFY(m_fakes.confirm->requests.isEmpty()); // stored: nothing to ask about
        QCOMPARE(m_shell->unsavedResultCount(), 0);
        QCOMPARE(results::fromJsonText(
                     QString::fromUtf8(m_fakes.preferences->values.value(QStringLiteral("results"))))
                     ->size(),
            2);
    }

    // Closing the window is quitting: with results not stored it asks the
    // power button's question, and stays open when the answer is no.
    void closingTheWindowAsksAboutUnsavedResults()
    {
        // The shell is a child of a plain window here, because the test is about closing the
        // window around it. m_shell stays null, so helpers that use it, such as click, find and
        // settle, cannot be called. The window is local and takes the shell with it before cleanup
        // resets the registry.
        m_registry = std::make_unique<PlatformRegistry>();
        m_fakes.registerAll(*m_registry);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* shell = new AppShell(*m_registry, &window);
        layout->addWidget(shell);
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!shell->isStoringResults());
        // close returns whether the window accepted it. It also hides the window, so it is shown
        // again for the second half.
        QVERIFY(window.close()); // nothing unsaved: closes at once
        window.show();

        shell->exam().questions = { Question(QStringLiteral("single"), QStringLiteral("Q")) };
        shell->setPageIndex(AppShell::TakeExamPage);
        m_fakes.preferences->failNextWrites = 1;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^finished attempt")));
        auto* name = shell->findChild<QLineEdit*>(QStringLiteral("candidateNameEdit"));
        QTest::keyClicks(name, QStringLiteral("Ann"));
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(shell->findChild<QWidget*>(QStringLiteral("examView")), Qt::Key_Right);
        QTRY_VERIFY(!shell->isStoringResults());
        QCOMPARE(shell->unsavedResultCount(), 1);
        m_fakes.confirm->requests.clear(); // the unanswered question was confirmed

        m_fakes.confirm->answers << false;
        // The answer no makes the window refuse the close event, so close returns false and the
        // window stays on screen. Nothing may reach the process service either.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(m_fakes.confirm->requests.size(), 1);
        QCOMPARE(
            m_fakes.confirm->requests.first().question, QStringLiteral("Quit without saving the results?"));
        QVERIFY(m_fakes.process->exitCodes.isEmpty());
    }

    // An author builds a drag-and-drop question on a drawn picture, saves the
    // exam with Ctrl+S, opens the saved bytes with Ctrl+O and takes it.
    void buildSaveImportAndTakeADragDropExam()
    {
        // Follows one question through editor, file and attempt: areas are drawn in the dialog,
        // matched, saved, read back from the saved bytes and answered by dragging. The bytes given
        // to the file saver are the ones returned by the open dialog, so a loss in either
        // direction would show in the attempt.
        start();
        m_shell->exam().title = QStringLiteral("Ports");
        click("addQuestionButton");
        auto* dialog = m_shell->findChild<QuestionEditorDialog*>();
        QVERIFY(dialog);
        dialog->resize(1000, 2400); // tall enough to show every editor without scrolling
        auto* type = dialog->findChild<QComboBox*>(QStringLiteral("typeCombo"));
        // Steps down the list with the keyboard until the wanted type is chosen. The check for the
        // last entry ends the loop if that type is missing, and the comparison after it then fails
        // instead of the test hanging.
        while (type->currentData().toString() != QStringLiteral("dragdrop")
            && type->currentIndex() < type->count() - 1)
            QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentData().toString(), QStringLiteral("dragdrop"));
        QTest::keyClicks(dialog->findChild<QPlainTextEdit*>(QStringLiteral("questionTextEdit")),
            QStringLiteral("Match the ports"));

        // The picture is encoded in memory and handed over by the fake picker, so the path beside
        // it is just a name.
        QBuffer picture;
        picture.open(QIODevice::WriteOnly);
        dragDropPicture().save(&picture, "PNG");
        m_fakes.imagePicker->answers.enqueue(
            PickedImage { QStringLiteral("/pictures/ports.png"), picture.data() });
        auto* area = dialog->findChild<DragDropEditorBox*>();
        QTest::mouseClick(
            area->findChild<QWidget*>(QStringLiteral("loadDragDropImageButton")), Qt::LeftButton);
        QTRY_VERIFY(area->hasPicture());
        const double s = area->displayScale();
        // Boxes are given in picture pixels and scaled to the size on screen. At a scale of 0.5
        // the box at 40, 60 is pressed at 20, 30 plus one pixel each way, which keeps the start
        // just inside the box. A move to the middle comes before the one to the far corner, as in
        // a real drag.
        auto draw = [&](const QRect& box) {
            const QPoint from = (QPointF(box.topLeft()) * s).toPoint() + QPoint(1, 1);
            const QPoint to = (QPointF(box.bottomRight()) * s).toPoint();
            QTest::mousePress(area->drawingArea(), Qt::LeftButton, {}, from);
            QTest::mouseMove(area->drawingArea(), (from + to) / 2);
            QTest::mouseMove(area->drawingArea(), to);
            QTest::mouseRelease(area->drawingArea(), Qt::LeftButton, {}, to);
        };
        for (int y : { 60, 170, 280 })
            draw(QRect(40, y, 160, 50));
        // Switches the drawing from sources to targets. The three boxes drawn before are sources
        // on the left, and the next three are targets on the right.
        QTest::mouseClick(area->findChild<QWidget*>(QStringLiteral("markTargetButton")), Qt::LeftButton);
        for (int y : { 50, 160, 270 })
            draw(QRect(500, y, 240, 70));
        QCOMPARE(area->sources().size(), 3);
        QCOMPARE(area->targets().size(), 3);

        auto* mapping = dialog->findChild<DragDropMappingEditor*>();
        // The lists follow the area editor at once; their layout settles in the event loop.
        QTRY_VERIFY(mapping->sourceEntry(QStringLiteral("S3"))->isVisible()
            && mapping->sourceEntry(QStringLiteral("S1"))->pos()
                != mapping->sourceEntry(QStringLiteral("S3"))->pos());
        // Areas are named in the order they were drawn, S1 to S3 and T1 to T3, so equal numbers
        // belong together. The attempt below drags the same pairs and must therefore be right.
        for (const char* n : { "1", "2", "3" }) {
            dragOnto(mapping->sourceEntry(QStringLiteral("S") + QLatin1String(n)),
                mapping->targetEntry(QStringLiteral("T") + QLatin1String(n)));
        }
        QCOMPARE(mapping->mapping().size(), 3);
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("saveQuestionButton")), Qt::LeftButton);
        QCOMPARE(m_shell->exam().questions.size(), 1);

        m_shell->setPageIndex(AppShell::ResultsPage); // Ctrl+S works from any page
        m_shell->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
        QTest::keyClick(m_shell.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_fakes.fileSaver->requests.size(), 1);
        QTRY_VERIFY(shownMessages().contains(QStringLiteral("Saved .exam with embedded images")));
        const QByteArray saved = m_fakes.fileSaver->requests.first().bytes;

        // Emptied first, so that the question and the title found afterwards can come from the
        // opened file alone.
        m_shell->exam() = Exam();
        m_fakes.fileOpenDialog->answers
            << OpenedFile { QStringLiteral("Ports.exam"), QStringLiteral("/x/Ports.exam"), saved, QString() };
        QTest::keyClick(m_shell.get(), Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(m_shell->exam().questions.size(), 1);
        QCOMPARE(m_shell->exam().title, QStringLiteral("Ports"));

        m_shell->setPageIndex(AppShell::TakeExamPage);
        auto* name = m_shell->findChild<QLineEdit*>(QStringLiteral("candidateNameEdit"));
        QTest::keyClicks(name, QStringLiteral("Ann"));
        QTest::keyClick(name, Qt::Key_Return);
        // Looked up again at each use, because the question's widget appears after the attempt
        // starts and may be replaced.
        auto canvas = [this] { return m_shell->findChild<DragDropExamQuestion*>(); };
        QTRY_VERIFY(canvas() && canvas()->usesPictureCanvas());
        for (const char* n : { "1", "2", "3" }) {
            dragOnto(canvas()->sourceBox(QStringLiteral("S") + QLatin1String(n)),
                canvas()->dropTarget(QStringLiteral("T") + QLatin1String(n)));
        }
        QTest::keyClick(m_shell->findChild<QWidget*>(QStringLiteral("examView")), Qt::Key_Right);
        // The attempt is listed as soon as it is submitted, so no wait for the store is needed.
        // Three right pairs make one point, since the exam has one question.
        QCOMPARE(m_shell->results().size(), 1);
        QCOMPARE(m_shell->results().first().score, 1);
        QVERIFY(m_shell->results().first().passed);
    }

    void importFlowMessagesAndMerges_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title"); // afterwards
        QTest::addColumn<QList<qint64>>("numbers"); // qnum of every question afterwards

        // Rows that end in a failure expect the title Mine and these numbers, which means the open
        // exam was left alone.
        const QList<qint64> unchanged { 1, 2, 3 };
        const QString bank = QStringLiteral("Q: 1 Which port does HTTPS use?\nA. 80\nB. 443\nAnswer: B\n");
        const QByteArray exam = R"({"title": "Imported", "questions": [{"text": "a", "qnum": 10},
            {"text": "b", "qnum": 20}, {"text": "c", "qnum": 30}]})";
        QTest::newRow("unsupported extension")
            << QStringLiteral("bank.doc") << QByteArray("x") << QString()
            << QStringLiteral("Unsupported file type. Please select .exam or .txt") << QStringLiteral("Mine")
            << unchanged;
        QTest::newRow("no extension") << QStringLiteral("bank") << QByteArray("x") << QString()
                                      << QStringLiteral("Unsupported file type. Please select .exam or .txt")
                                      << QStringLiteral("Mine") << unchanged;
        QTest::newRow("trailing dot") << QStringLiteral("bank.") << QByteArray("x") << QString()
                                      << QStringLiteral("Unsupported file type. Please select .exam or .txt")
                                      << QStringLiteral("Mine") << unchanged;
        QTest::newRow("empty file") << QStringLiteral("bank.txt") << QByteArray() << QString()
                                    << QStringLiteral("bank.txt is empty: there is nothing to import")
                                    << QStringLiteral("Mine") << unchanged;
        // The bytes are empty here as well. The read error must win over the message about an
        // empty file, which would hide the reason.
        QTest::newRow("unreadable file")
            << QStringLiteral("bank.txt") << QByteArray() << QStringLiteral("permission denied")
            << QStringLiteral("bank.txt cannot be read: permission denied") << QStringLiteral("Mine")
            << unchanged;
        QTest::newRow("exam that is an array")
            << QStringLiteral("x.exam") << QByteArray("[1]") << QString()
            << QStringLiteral("x.exam is not a valid exam file: the exam file must hold a JSON object")
            << QStringLiteral("Mine") << unchanged;
        QTest::newRow("exam with a wrong shape")
            << QStringLiteral("x.exam") << QByteArray(R"({"questions": {}})") << QString()
            << QStringLiteral("x.exam is not a valid exam file: questions must be an array")
            << QStringLiteral("Mine") << unchanged;
        // The text has 20 characters on one line and columns count from one, so the missing comma
        // or brace is reported at column 21.
        QTest::newRow("exam cut short")
            << QStringLiteral("x.exam") << QByteArray(R"({"title": "Imported")") << QString()
            << QStringLiteral("x.exam is not a valid exam file: expected ',' or '}', found the end of the "
                              "file at line 1, column 21")
            << QStringLiteral("Mine") << unchanged;
        // Of several extensions the last one counts. The file's numbers 10, 20 and 30 become 1, 2
        // and 3, and its title replaces Mine.
        QTest::newRow("exam replaces and renumbers")
            << QStringLiteral("bank.tar.exam") << exam << QString()
            << QStringLiteral("Imported bank.tar.exam") << QStringLiteral("Imported")
            << QList<qint64> { 1, 2, 3 };
        // The extension is matched whatever its case. A bank keeps the exam's title and adds its
        // question at the end, where the file's own number 1 becomes 4.
        QTest::newRow("bank appends and renumbers")
            << QStringLiteral("Bank.TXT") << bank.toUtf8() << QString()
            << QStringLiteral("Imported Bank.TXT: 1 question added, 0 skipped") << QStringLiteral("Mine")
            << QList<qint64> { 1, 2, 3, 4 };
        // Without an answer line the only block is skipped. An import that would add nothing is
        // told as a failure and not as zero questions added.
        QTest::newRow("bank without answers is a failure")
            << QStringLiteral("bank.txt") << QByteArray("Q: 1 Which?\nA. x\nB. y\n") << QString()
            << QStringLiteral("bank.txt has no questions that can be imported (1 question skipped)")
            << QStringLiteral("Mine") << unchanged;
    }
    void importFlowMessagesAndMerges()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readError);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QList<qint64>, numbers);

        start();
        Exam& exam = m_shell->exam();
        exam.title = QStringLiteral("Mine");
        for (int i = 1; i <= 3; ++i) {
            exam.questions << Question(QStringLiteral("single"), QStringLiteral("Q%1").arg(i));
            exam.questions.last().qnum = i;
        }
        m_fakes.fileOpenDialog->answers
            << OpenedFile { fileName, QStringLiteral("/x/") + fileName, bytes, readError };
        m_shell->setPageIndex(AppShell::ImportPage);
        click("importFileButton");

        QCOMPARE(m_fakes.fileOpenDialog->requests.size(), 1);
        QCOMPARE(m_fakes.fileOpenDialog->requests.first().groupLabel, QStringLiteral("Exam files"));
        // The extra parentheses keep the comma inside the braced list from splitting the macro's
        // arguments.
        QCOMPARE(m_fakes.fileOpenDialog->requests.first().extensions,
            (QStringList { QStringLiteral("exam"), QStringLiteral("txt") }));
        QTRY_COMPARE(shownMessages(), QStringList { message });
        QCOMPARE(m_shell->exam().title, title);
        QList<qint64> actual;
        // A question without a number shows up as -1, so a missing number cannot pass for a valid
        // one.
        for (const Question& q : m_shell->exam().questions)
            actual << q.qnum.value_or(-1);
        QCOMPARE(actual, numbers);
        QVERIFY(!m_shell->isImporting());
    }

    // Edits on the builder, then an exam file opened over them: the page
    // shows the new exam, and undo never carries the old edits into it.
    void undoAfterAnImportLeavesTheImportedExamAlone_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("retitle") << QStringLiteral("retitle");
        QTest::newRow("delete") << QStringLiteral("delete");
        QTest::newRow("add") << QStringLiteral("add");
    }
    void undoAfterAnImportLeavesTheImportedExamAlone()
    {
        // One of three kinds of edit is made first, each leaving something that undo could bring
        // back. The import has to end that history, because an undo step recorded for Mine would
        // otherwise be applied to the questions of the imported exam.
        QFETCH(QString, edit);
        startWithMine();
        auto* list = find<QListView>("questionList");
        if (edit == QStringLiteral("retitle")) {
            QTest::keyClicks(find<QLineEdit>("examTitleField"), QStringLiteral(" draft"));
        } else if (edit == QStringLiteral("delete")) {
            list->setFocus();
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::keyClick(list, Qt::Key_Delete);
        } else {
            click("addQuestionButton");
            auto* dialog = m_shell->findChild<QuestionEditorDialog*>();
            QVERIFY(dialog);
            QTest::keyClicks(dialog->findChild<QPlainTextEdit*>(QStringLiteral("questionTextEdit")),
                QStringLiteral("Fourth"));
            // Gives the new question a first choice to go with its text before it is saved.
            QTest::keyClicks(
                dialog->findChild<QLineEdit*>(QStringLiteral("choiceText0")), QStringLiteral("x"));
            QTest::mouseClick(
                dialog->findChild<QWidget*>(QStringLiteral("saveQuestionButton")), Qt::LeftButton);
        }
        QTRY_VERIFY(m_shell->hasUnsavedChanges());

        queueFile(QStringLiteral("other.exam"), otherExam());
        ctrl(m_shell.get(), Qt::Key_O);
        QTRY_COMPARE(m_shell->exam().title, QStringLiteral("Imported"));
        QCOMPARE(m_fakes.confirm->requests.size(), 1); // the edits were not saved
        const Exam imported = m_shell->exam();
        QCOMPARE(imported.questions.size(), 2);
        QVERIFY(!m_shell->hasUnsavedChanges());

        // A new builder page, drawn from the imported exam.
        QTRY_COMPARE(find<QLineEdit>("examTitleField")->text(), QStringLiteral("Imported"));
        // The old list view belonged to the page before the import, so the pointer is fetched
        // again before it is used.
        list = find<QListView>("questionList");
        QCOMPARE(list->model()->rowCount(), 2);
        list->setFocus();
        // The title field has an undo history of its own besides the page's, so Ctrl+Z goes to
        // both the list and the field. Four rounds are more than the single step that the delete
        // or add needs.
        for (int i = 0; i < 4; ++i) {
            ctrl(list, Qt::Key_Z);
            ctrl(find("examTitleField"), Qt::Key_Z);
        }
        QCOMPARE(m_shell->exam(), imported);

        m_shell->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
        ctrl(m_shell.get(), Qt::Key_S);
        QCOMPARE(m_fakes.fileSaver->requests.size(), 1);
        QTRY_VERIFY(shownMessages().contains(QStringLiteral("Saved .exam with embedded images")));
        // The saved bytes show the same from outside: what goes into the file is the imported
        // exam, with no trace of the earlier edits.
        QCOMPARE(m_fakes.fileSaver->requests.first().bytes, ExamFile::serialize(imported));
    }

    // An exam file opened just before the attempt starts lands while it
    // runs: it reaches the shell's exam only (unsaved work is asked about
    // once the attempt is over). Inside the attempt Ctrl+O and Ctrl+S do
    // nothing; the import's message waits for its end.
    void anAttemptKeepsItsOwnExam_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("saved exam") << false;
        QTest::newRow("unsaved exam") << true;
    }
    void anAttemptKeepsItsOwnExam()
    {
        QFETCH(bool, unsaved);
        startWithMine();
        if (unsaved)
            QTest::keyClicks(find<QLineEdit>("examTitleField"), QStringLiteral(" draft"));
        // Read after the edit, so it is Mine or Mine draft. The result has to carry this title
        // even though another exam is open by the time the attempt ends.
        const QString title = m_shell->exam().title;
        m_shell->setPageIndex(AppShell::TakeExamPage);
        queueFile(QStringLiteral("one.exam"), R"({"title": "One", "questions": [{"text": "x"}]})");
        ctrl(m_shell.get(), Qt::Key_O); // allowed on the start form
        QCOMPARE(m_fakes.fileOpenDialog->requests.size(), 1);
        auto* name = find<QLineEdit>("candidateNameEdit");
        QTest::keyClicks(name, QStringLiteral("Ann"));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(m_shell->isAttemptRunning());
        // Two steps bring the import in: the pool finishes its work, then the event loop hands the
        // outcome to the window. Without the second the shell would not know of it yet.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents(); // the import lands
        // A saved exam is replaced at once, while the attempt runs on its own copy. An unsaved one
        // stays, because replacing it needs a question that must not interrupt the attempt.
        QCOMPARE(m_shell->exam().title, unsaved ? title : QStringLiteral("One"));
        QVERIFY(m_fakes.confirm->requests.isEmpty());

        QWidget* exam = find("examView");
        QVERIFY(exam);
        queueFile(QStringLiteral("two.exam"), otherExam());
        ctrl(exam, Qt::Key_O);
        ctrl(exam, Qt::Key_S);
        // The count is still one, from the start form, so the second file stayed in the queue and
        // neither shortcut reached its service.
        QCOMPARE(m_fakes.fileOpenDialog->requests.size(), 1);
        QVERIFY(m_fakes.fileSaver->requests.isEmpty());
        QVERIFY(shownMessages().isEmpty());

        // Answers the first two questions and stops at the third. Going left and right again would
        // land elsewhere if the attempt had switched to the imported exam, which has one question.
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(find("choiceTile_B"), Qt::LeftButton);
            QTest::keyClick(exam, Qt::Key_Right);
        }
        QTest::keyClick(exam, Qt::Key_Left); // moves within the attempt's three questions
        QTest::keyClick(exam, Qt::Key_Right);
        QTest::mouseClick(find("choiceTile_B"), Qt::LeftButton);
        QVERIFY(m_shell->isAttemptRunning());
        QTest::keyClick(exam, Qt::Key_Right); // submits at the last position

        QCOMPARE(m_shell->pageIndex(), int(AppShell::ResultsPage));
        QCOMPARE(m_shell->results().size(), 1);
        const ResultRecord& result = m_shell->results().first();
        // Title and total come from the exam as it was when the attempt began, three questions and
        // not the one of the imported file.
        QCOMPARE(result.examTitle, title);
        QCOMPARE(result.total, 3);
        QCOMPARE(result.score, 3);
        // The question put off during the attempt comes now, once, and the fake agrees. Both rows
        // therefore end with the exam One and the same message.
        QCOMPARE(m_fakes.confirm->requests.size(), unsaved ? 1 : 0);
        QCOMPARE(shownMessages(), QStringList { QStringLiteral("Imported one.exam") });
        QCOMPARE(m_shell->exam().title, QStringLiteral("One"));
    }

    // Straight after submitting, the attempt's row is open with Review; the
    // review fills the window, shows the flags and goes back with Escape.
    void reviewStraightAfterSubmitting()
    {
        startWithMine();
        m_shell->setPageIndex(AppShell::TakeExamPage);
        auto* name = find<QLineEdit>("candidateNameEdit");
        QTest::keyClicks(name, QStringLiteral("Ann"));
        QTest::keyClick(name, Qt::Key_Return);
        QWidget* exam = find("examView");
        QVERIFY(exam);
        // The check box takes clicks on its box and words only, so it is
        // clicked once it is shown and laid out.
        QTRY_VERIFY(find("examFlag")->isVisible());
        // The first question is answered right and flagged, the second wrong and not flagged, the
        // third flagged without an answer. Submitting with an open question asks first, and the
        // fake agrees.
        QTest::mouseClick(find("choiceTile_B"), Qt::LeftButton);
        QTest::mouseClick(find("examFlag"), Qt::LeftButton);
        QTest::keyClick(exam, Qt::Key_Right);
        QTest::mouseClick(find("choiceTile_A"), Qt::LeftButton);
        QTest::keyClick(exam, Qt::Key_Right);
        QTest::mouseClick(find("examFlag"), Qt::LeftButton);
        QTest::keyClick(exam, Qt::Key_Right); // submits
        QCOMPARE(m_shell->pageIndex(), int(AppShell::ResultsPage));
        settle();

        auto* review = find<QPushButton>("resultReview");
        QTRY_VERIFY(review && review->isVisible());
        // Both retakes have something to ask: the second question was missed, and the first and
        // third were flagged.
        QVERIFY(find<QPushButton>("resultRetakeWrong")->isEnabled());
        QVERIFY(find<QPushButton>("resultRetakeFlagged")->isEnabled());
        QTest::mouseClick(review, Qt::LeftButton);
        QTRY_VERIFY(find("reviewView") && find("reviewView")->isVisible());
        // The rail may be removed or just hidden; either way it must not take space beside the
        // review.
        QVERIFY(!find("navigationRail") || !find("navigationRail")->isVisible());
        QWidget* view = find("reviewView");
        // The review opens at the first question, which was right and flagged. One step to the
        // right shows the second, wrong and without a flag, so both labels follow the position.
        QCOMPARE(find<QLabel>("reviewStatus")->text(), QStringLiteral("Correct"));
        QVERIFY(find("reviewFlagged")->isVisible());
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(find<QLabel>("reviewStatus")->text(), QStringLiteral("Wrong"));
        QVERIFY(!find("reviewFlagged")->isVisible());
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(find<QListView>("resultsList") && find<QListView>("resultsList")->isVisible());
        QVERIFY(!find("reviewView"));
        QVERIFY(find<QPushButton>("resultReview")); // the row is open again
    }

    // The insights stay chosen while the page is built again, and "Practise
    // these" retakes the most missed questions the loaded exam holds.
    void insightsStayAndPractiseTheMostMissed()
    {
        startWithMine();
        // Copied out of the first shell, since it is dropped below and the second one is given the
        // questions again.
        const QList<Question> questions = m_shell->exam().questions;
        const QSet<QString> right { QStringLiteral("B") };
        const QSet<QString> wrong { QStringLiteral("A") };
        QStringList lines;
        // The details hold one JSON object per line, one for each question. Just the second
        // question is answered right here, so Q1 and Q3 are the missed ones.
        for (int i = 0; i < 3; ++i)
            lines << QString::fromStdString(
                detailEntry(i + 1, questions.at(i), i == 1 ? &right : &wrong, nullptr).dump());
        ResultRecord earlier = record(QStringLiteral("ann"));
        earlier.examTitle = QStringLiteral("Mine");
        earlier.details = lines.join(u'\n');
        m_fakes.preferences->values.insert(
            QStringLiteral("results"), results::toJsonText({ earlier }).toUtf8());
        // The record was put in the store after this shell had read it, so a new shell has to
        // start to load it.
        m_shell.reset();
        start();
        m_shell->exam().title = QStringLiteral("Mine");
        m_shell->exam().questions = questions.first(2); // Q3 is gone
        m_shell->setPageIndex(AppShell::ResultsPage);
        settle();
        QTRY_VERIFY(
            find<QPushButton>("resultsInsightsTab") && find<QPushButton>("resultsInsightsTab")->isEnabled());
        click("resultsInsightsTab");
        // Going to another page and back builds the results page anew. The button of the insights
        // is then found without choosing the tab again, so the choice was kept outside the page.
        m_shell->setPageIndex(AppShell::BuilderPage);
        m_shell->setPageIndex(AppShell::ResultsPage);
        auto* practise = find<QPushButton>("insightsPractise");
        QVERIFY(practise);
        QTRY_VERIFY(practise->isVisible() && practise->isEnabled());
        QTest::mouseClick(practise, Qt::LeftButton);
        QTRY_COMPARE(m_shell->pageIndex(), int(AppShell::TakeExamPage));
        // Q1 and Q3 were missed but the exam now holds Q1 and Q2, so one question remains for the
        // retake and the message counts one of two as missing.
        QCOMPARE(find<QLabel>("takeExamSummary")->text(), QStringLiteral("Mine (retake) • 1 questions"));
        QCOMPARE(shownMessages(),
            QStringList { QStringLiteral(
                "1 of the 2 questions is not in the loaded exam; the retake has the other one.") });
    }

    // A retake asks the wrong or flagged questions the loaded exam still
    // holds, says what is missing, and waits on the start form with the
    // name filled in; Return starts it, and its result is an ordinary one.
    void retakeWrongOrFlagged_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("removed"); // questions taken out of the exam, from the end
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("candidate"); // as stored; older results have none
        QTest::newRow("wrong") << QStringLiteral("resultRetakeWrong") << 0
                               << QStringList { QStringLiteral("Q2"), QStringLiteral("Q3") } << QString()
                               << QStringLiteral("Ann Lee");
        QTest::newRow("flagged, one gone, no name stored")
            << QStringLiteral("resultRetakeFlagged") << 1 << QStringList { QStringLiteral("Q1") }
            << QStringLiteral("1 of the 2 questions is not in the loaded exam; the retake has the other one.")
            << QString();
        QTest::newRow("wrong, none there")
            << QStringLiteral("resultRetakeWrong") << 2 << QStringList()
            << QStringLiteral("None of these questions is in the loaded exam. Import the exam first.")
            << QStringLiteral("Ann Lee");
    }
    void retakeWrongOrFlagged()
    {
        // The earlier result is stored by hand and loaded by a second shell, whose exam is then
        // cut short by the number of removed questions. Which questions are asked thus depends on
        // the stored details and on what the exam still has.
        QFETCH(QString, action);
        QFETCH(int, removed);
        QFETCH(QStringList, asked);
        QFETCH(QString, message);
        QFETCH(QString, candidate);
        startWithMine();
        // Stored earlier: Q1 right and flagged, Q2 wrong, Q3 wrong and flagged.
        const QList<Question> questions = m_shell->exam().questions;
        const QSet<QString> right { QStringLiteral("B") };
        const QSet<QString> wrong { QStringLiteral("A") };
        QStringList lines;
        for (int i = 0; i < 3; ++i) {
            ordered_json entry = detailEntry(i + 1, questions.at(i), i == 0 ? &right : &wrong, nullptr);
            // The flag is added to the entry just where it is set, so the entry of the second
            // question lacks the field and has to be read as not flagged.
            if (i != 1)
                entry["flagged"] = true;
            lines << QString::fromStdString(entry.dump());
        }
        ResultRecord earlier = record(QStringLiteral("ann"));
        earlier.examTitle = QStringLiteral("Mine");
        earlier.candidate = candidate;
        earlier.details = lines.join(u'\n');
        m_fakes.preferences->values.insert(
            QStringLiteral("results"), results::toJsonText({ earlier }).toUtf8());
        m_shell.reset();
        start();
        m_shell->exam() = Exam();
        m_shell->exam().title = QStringLiteral("Mine");
        // With one removed, Q1 and Q2 remain, and of the flagged Q1 and Q3 just Q1 can be asked.
        // With two removed just Q1 remains, so neither wrong question is there.
        m_shell->exam().questions = questions.first(3 - removed);
        // A question the stored result does not know. It must not turn up in the retake, which
        // takes its questions from the result and not from the whole exam.
        m_shell->exam().questions << Question(QStringLiteral("single"), QStringLiteral("Other"));
        m_shell->setPageIndex(AppShell::ResultsPage);
        settle();
        auto* list = find<QListView>("resultsList");
        QTRY_VERIFY(list && list->isVisible());
        // Clicks the list's viewport, which receives the mouse events of an item view, at a point
        // within the first row. That opens the row and makes its retake buttons reachable.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 30));
        auto* button = m_shell->findChild<QPushButton*>(action);
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);

        // With nothing left to ask, the page stays where it is and the message is the whole
        // outcome.
        if (asked.isEmpty()) {
            QTRY_COMPARE(shownMessages(), QStringList { message });
            QCOMPARE(m_shell->pageIndex(), int(AppShell::ResultsPage));
            return;
        }
        QTRY_COMPARE(m_shell->pageIndex(), int(AppShell::TakeExamPage));
        QCOMPARE(shownMessages(), message.isEmpty() ? QStringList() : QStringList { message });
        QCOMPARE(find<QLabel>("takeExamSummary")->text(),
            QStringLiteral("Mine (retake) • ") + QString::number(asked.size())
                + QStringLiteral(" questions"));
        auto* name = find<QLineEdit>("candidateNameEdit");
        QCOMPARE(name->text(), candidate);
        if (candidate.isEmpty()) {
            // Nothing to start with yet: the name is asked for first.
            QTRY_VERIFY(name->hasFocus());
            candidate = QStringLiteral("Bo");
            QTest::keyClicks(name, candidate);
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            auto* startButton = find<QPushButton>("startExamButton");
            // With the name filled in there is nothing to type, so the focus waits on the start
            // button and Return alone begins the attempt.
            QTRY_VERIFY(startButton->hasFocus());
            QTest::keyClick(startButton, Qt::Key_Return);
        }
        auto* page = qobject_cast<TakeExamView*>(m_shell->currentPage());
        QVERIFY(page && page->session().isRunning());
        QStringList shown;
        // Read from the running session and not from the shell's exam, which still holds the other
        // questions too.
        for (const Question& q : page->session().exam().questions)
            shown << q.text;
        QCOMPARE(shown, asked);
        QWidget* exam = find("examView");
        // One press per question, the last of which submits. The questions are left open, and the
        // fake agrees when asked about that.
        for (qsizetype i = 0; i < asked.size(); ++i)
            QTest::keyClick(exam, Qt::Key_Right);
        QCOMPARE(m_shell->pageIndex(), int(AppShell::ResultsPage));
        QCOMPARE(m_shell->results().first().examTitle, QStringLiteral("Mine (retake)"));
        QCOMPARE(m_shell->results().first().candidate, candidate);
        QCOMPARE(m_shell->results().first().total, asked.size());
        // The ordinary exam is there again on the next start.
        m_shell->setPageIndex(AppShell::TakeExamPage);
        QVERIFY(find<QLabel>("takeExamSummary")->text().startsWith(QStringLiteral("Mine • ")));
    }

    void replacingUnsavedWorkAsksFirst_data()
    {
        QTest::addColumn<QString>("before"); // untouched, edited, settings changed or saved after an edit
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("answer"); // what the user answers if asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("title"); // afterwards
        QTest::addColumn<int>("count");

        const QString exam = QStringLiteral("x.exam");
        const QString bank = QStringLiteral("x.txt");
        const QString edited = QStringLiteral("Mine draft");
        // The test data stream turns plain string literals into QString, so they fit the columns
        // declared above. The counts are 2 for the opened exam, 3 for the kept one and 4 when a
        // bank adds its question to the three.
        QTest::newRow("edited, exam, replace") << "edited" << exam << true << true << "Imported" << 2;
        QTest::newRow("edited, exam, cancel") << "edited" << exam << false << true << edited << 3;
        QTest::newRow("settings, exam, replace") << "settings" << exam << true << true << "Imported" << 2;
        QTest::newRow("saved, exam") << "saved" << exam << false << false << "Imported" << 2;
        QTest::newRow("untouched, exam") << "untouched" << exam << false << false << "Imported" << 2;
        QTest::newRow("edited, bank") << "edited" << bank << false << false << edited << 4;
        QTest::newRow("untouched, bank") << "untouched" << bank << false << false << "Mine" << 4;
    }
    void replacingUnsavedWorkAsksFirst()
    {
        QFETCH(QString, before);
        QFETCH(QString, file);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(QString, title);
        QFETCH(int, count);

        startWithMine();
        // The time limit is edited on another page than the title, and it must count as unsaved
        // work just the same.
        const bool onSettings = before == QStringLiteral("settings");
        if (onSettings) {
            m_shell->setPageIndex(AppShell::SettingsPage);
            QTest::keyClicks(find<QLineEdit>("timeLimitField"), QStringLiteral("5"));
        } else if (before != QStringLiteral("untouched")) {
            QTest::keyClicks(find<QLineEdit>("examTitleField"), QStringLiteral(" draft"));
        }
        if (before == QStringLiteral("saved")) {
            click("saveExamButton");
            // The file is written on a worker thread; the exam counts as saved once it is.
            QTRY_VERIFY(shownMessages().contains(QStringLiteral("Saved .exam with embedded images")));
        }
        // Built before the import, because the title may be another one afterwards, while the
        // question speaks of the exam about to be replaced.
        const QString detail = m_shell->exam().title + QStringLiteral(" has 3 questions that are not saved.");
        const QByteArray bank = "Q: 1 Which port does HTTPS use?\nA. 80\nB. 443\nAnswer: B\n";
        queueFile(file, file.endsWith(QStringLiteral(".txt")) ? bank : otherExam());
        // Queued in each row. Where no question is expected the answer stays unused, and the count
        // of requests shows that.
        m_fakes.confirm->answers << answer;
        ctrl(m_shell.get(), Qt::Key_O);

        QTRY_VERIFY(!m_shell->isImporting());
        // Lets events still in the queue run after the import has ended, so that a late question
        // or message is counted too.
        QCoreApplication::processEvents();
        QCOMPARE(m_fakes.confirm->requests.size(), asked ? 1 : 0);
        if (asked) {
            const ConfirmRequest& request = m_fakes.confirm->requests.first();
            QCOMPARE(request.question, QStringLiteral("Replace the current exam?"));
            QCOMPARE(request.detail, detail);
            QCOMPARE(request.confirmLabel, QStringLiteral("Replace"));
            QCOMPARE(request.cancelLabel, QStringLiteral("Cancel"));
        }
        QCOMPARE(m_shell->exam().title, title);
        QCOMPARE(m_shell->exam().questions.size(), count);
        // The page on screen shows the exam as it is now.
        if (onSettings)
            QCOMPARE(
                find<QLineEdit>("timeLimitField")->text(), QString::number(m_shell->exam().timeLimitMinutes));
        else
            QCOMPARE(find<QLineEdit>("examTitleField")->text(), title);
        // True just when the user was asked and said no. The message list must then be empty and
        // the exam still unsaved, while a replaced exam gives a message and leaves nothing to
        // save.
        const bool kept = asked && !answer;
        QCOMPARE(shownMessages().isEmpty(), kept); // a cancelled replace says nothing
        // An opened exam file is the saved state; a bank adds unsaved questions.
        QCOMPARE(m_shell->hasUnsavedChanges(), file == QStringLiteral("x.txt") || kept);
    }

    // A bank with skipped blocks says so, and the message's action lists
    // each skipped block with its line and the reason.
    void skippedBlocksAreListedFromTheMessage()
    {
        start();
        const QByteArray bank = "Q: 1 No answer\nA. x\nB. y\n\n"
                                "Q: 2 Kept\nA. x\nB. y\nAnswer: B\n\n"
                                "Q: 3 No choices\nAnswer: A\n";
        m_fakes.fileOpenDialog->answers
            << OpenedFile { QStringLiteral("bank.txt"), QStringLiteral("/x/bank.txt"), bank, {} };
        m_shell->setPageIndex(AppShell::ImportPage);
        click("importFileButton");
        QTRY_COMPARE(shownMessages(),
            QStringList { QStringLiteral("Imported bank.txt: 1 question added, 2 skipped") });
        QCOMPARE(m_shell->exam().questions.size(), 1);

        // The button belongs to the snack bar and is visible while the message offers an action,
        // hence the wait before the click.
        auto* action = m_shell->findChild<QPushButton*>(QStringLiteral("snackAction"));
        QVERIFY(action);
        QTRY_VERIFY(action->isVisible());
        QCOMPARE(action->text(), QStringLiteral("Details"));
        QTest::mouseClick(action, Qt::LeftButton);

        QDialog* report = nullptr;
        // The macro evaluates its expression repeatedly, so the pointer is assigned anew at each
        // try until the dialog exists and is shown.
        QTRY_VERIFY((report = m_shell->findChild<QDialog*>(QStringLiteral("importReportDialog")))
            && report->isVisible());
        auto* table = report->findChild<QTableWidget*>(QStringLiteral("importReportList"));
        QVERIFY(table);
        QStringList rows;
        // Joins the line, the question's text and the reason of each row with a bar, so that one
        // comparison covers the whole table and a failure prints it readably.
        for (int row = 0; row < table->rowCount(); ++row)
            rows << table->item(row, 0)->text() + u'|' + table->item(row, 1)->text() + u'|'
                    + table->item(row, 2)->text();
        QCOMPARE(rows,
            (QStringList { QStringLiteral("1|No answer|Single must have one correct answer"),
                QStringLiteral("10|No choices|No choices") }));
        QVERIFY(shownMessages().isEmpty()); // the action dismissed the message

        QTest::mouseClick(
            report->findChild<QPushButton*>(QStringLiteral("importReportClose")), Qt::LeftButton);
        // Closing has to delete the dialog and not just hide it, or a later report would find the
        // old one by the same name.
        QTRY_VERIFY(!m_shell->findChild<QDialog*>(QStringLiteral("importReportDialog")));
    }

    // A long import or save shows its file and how far it is, and goes when
    // it is done; the panel shows at once here, as after half a second.
    void longTasksShowTheirFileUntilDone()
    {
        start();
        auto* panel = find<TaskPanel>("taskPanel");
        // Without the delay the panel appears within the click. The work is so short that with the
        // usual delay it could be over before the panel was due.
        panel->setShowDelay(0);
        m_shell->setPageIndex(AppShell::ImportPage);
        queueFile(QStringLiteral("bank.txt"), "Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n");
        click("importFileButton");
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->title(), QStringLiteral("Importing bank.txt"));
        QTRY_VERIFY(!panel->isVisible());
        QCOMPARE(m_shell->exam().questions.size(), 1);

        m_shell->setPageIndex(AppShell::BuilderPage);
        click("saveExamButton");
        QVERIFY(panel->isVisible());
        // The exam has no title of its own here, so the default one gives the file its name, with
        // an underscore for the space.
        QCOMPARE(panel->title(), QStringLiteral("Saving Untitled_Exam.exam"));
        QTRY_VERIFY(!panel->isVisible());
        QCOMPARE(m_fakes.fileSaver->requests.first().bytes, ExamFile::serialize(m_shell->exam()));
    }

    // Cancel ends the import for the window at once: the exam stays as it
    // was whatever the worker still does, and the next import may start.
    void cancellingAnImportLeavesTheExamAsItWas_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("exam file") << QStringLiteral("other.exam") << otherExam();
        QTest::newRow("bank") << QStringLiteral("bank.txt")
                              << QByteArray("Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n");
    }
    void cancellingAnImportLeavesTheExamAsItWas()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        startWithMine();
        const Exam before = m_shell->exam();
        auto* panel = find<TaskPanel>("taskPanel");
        panel->setShowDelay(0);
        m_shell->setPageIndex(AppShell::ImportPage);
        queueFile(fileName, bytes);
        click("importFileButton");
        // Checked first, since cancelling would prove nothing if the import had not begun. Its end
        // reaches the shell through the event loop, so the import still counts as running right
        // after the click.
        QVERIFY(m_shell->isImporting());
        click("taskCancel");
        QVERIFY(!panel->isVisible());
        QVERIFY(!m_shell->isImporting());
        QCOMPARE(shownMessages(),
            QStringList { QStringLiteral("Import of ") + fileName + QStringLiteral(" cancelled") });
        // The worker's end reaches the window and changes nothing.
        QTRY_VERIFY(m_shell->findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly).isEmpty());
        // Compared after the watchers are gone from the shell's children, which marks that the
        // worker's end has been dealt with. An earlier comparison could pass before a late result
        // arrived. The single message shows that no success was told after the cancel.
        QCOMPARE(m_shell->exam(), before);
        QCOMPARE(shownMessages().size(), 1);
        QVERIFY(find<QPushButton>("importFileButton")->isEnabled());
    }

    // A file handed over by its path (a start with a file, a second start)
    // is read on the worker and told like one chosen on the import page.
    void openFileImportsFromThePath_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes"); // written unless the file is missing
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message"); // its start when the file is missing
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("count");
        QTest::newRow("bank appends")
            << QStringLiteral("bank.txt") << QByteArray("Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n") << true
            << QStringLiteral("Imported bank.txt: 1 question added, 0 skipped") << QStringLiteral("Mine")
            << 4;
        QTest::newRow("exam replaces")
            << QStringLiteral("other.exam") << otherExam() << true << QStringLiteral("Imported other.exam")
            << QStringLiteral("Imported") << 2;
        QTest::newRow("missing file")
            << QStringLiteral("gone.txt") << QByteArray() << false
            << QStringLiteral("gone.txt cannot be read: ") << QStringLiteral("Mine") << 3;
    }
    void openFileImportsFromThePath()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, count);
        startWithMine();
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // The file is closed at the end of this block, which writes out what is buffered before
        // the shell opens the same path.
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }

        m_shell->openFile(path);
        // The import counts as running as soon as openFile returns, and it is so for a missing
        // file too, because the worker is the one that finds out.
        QVERIFY(m_shell->isImporting());
        QTRY_VERIFY(!m_shell->isImporting());
        QTRY_COMPARE(shownMessages().size(), 1);
        // The text after the colon comes from the system and differs between platforms, so for the
        // missing file just the start is compared.
        if (exists)
            QCOMPARE(shownMessages().first(), message);
        else
            QVERIFY2(shownMessages().first().startsWith(message), qPrintable(shownMessages().first()));
        QCOMPARE(m_shell->exam().title, title);
        QCOMPARE(m_shell->exam().questions.size(), count);
        // No dialog was opened: the path alone is enough, also while the builder page is on
        // screen.
        QVERIFY(m_fakes.fileOpenDialog->requests.isEmpty());
    }

    // A file that comes while an import runs is imported after it, onto the
    // exam that import left; one that comes during an attempt waits for its
    // end. Nothing is dropped.
    void aFileArrivingWhileBusyWaitsItsTurn()
    {
        startWithMine();
        QTemporaryDir dir;
        // Writes a bank with one question and returns its full path. The file is closed when the
        // lambda returns, so it is complete before openFile gets the path. The directory has to
        // live until the last import, as it deletes its files with itself.
        const auto bank = [&dir](const QString& name, const QString& question) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(
                    (QStringLiteral("Q: 1 ") + question + QStringLiteral("\nA. one\nB. two\nAnswer: B\n"))
                        .toUtf8());
            return file.fileName();
        };
        m_shell->setPageIndex(AppShell::ImportPage);
        queueFile(QStringLiteral("first.txt"), "Q: 1 First\nA. one\nB. two\nAnswer: B\n");
        click("importFileButton");
        QVERIFY(m_shell->isImporting());
        // Both come while the first import runs and have to wait. Three questions from Mine and
        // one from each bank make six, which none of the imports could reach if they all started
        // from the same exam.
        m_shell->openFile(bank(QStringLiteral("second.txt"), QStringLiteral("Second")));
        m_shell->openFile(bank(QStringLiteral("third.txt"), QStringLiteral("Third")));
        QTRY_COMPARE(m_shell->exam().questions.size(), 6);
        QTRY_VERIFY(!m_shell->isImporting());
        QStringList texts;
        for (const Question& q : m_shell->exam().questions)
            texts << q.text;
        QCOMPARE(texts.mid(3),
            (QStringList { QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third") }));
        // The sixth number shows that the third import counted on from what the second had left.
        QCOMPARE(m_shell->exam().questions.last().qnum.value_or(-1), qint64(6));
        QCOMPARE(shownMessages(),
            (QStringList { QStringLiteral("Imported first.txt: 1 question added, 0 skipped"),
                QStringLiteral("Imported second.txt: 1 question added, 0 skipped"),
                QStringLiteral("Imported third.txt: 1 question added, 0 skipped") }));

        m_shell->setPageIndex(AppShell::TakeExamPage);
        auto* name = find<QLineEdit>("candidateNameEdit");
        QTest::keyClicks(name, QStringLiteral("Ann"));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(m_shell->isAttemptRunning());
        // During an attempt the file is held back entirely, so unlike before no import is running
        // after the call.
        m_shell->openFile(bank(QStringLiteral("fourth.txt"), QStringLiteral("Fourth")));
        QVERIFY(!m_shell->isImporting());
        // Gives a read that had started by mistake the time to finish and be delivered. The count
        // of six after it then means that the file really waits.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(m_shell->exam().questions.size(), 6);

        QWidget* exam = find("examView");
        // Each question has B as the right choice, the imported ones included. All six are
        // answered, so the last press submits without a question and the waiting file can come in.
        for (int i = 0; i < 6; ++i) {
            QTest::mouseClick(find("choiceTile_B"), Qt::LeftButton);
            QTest::keyClick(exam, Qt::Key_Right); // the last submits
        }
        QVERIFY(!m_shell->isAttemptRunning());
        QTRY_COMPARE(m_shell->exam().questions.size(), 7);
        QCOMPARE(m_shell->exam().questions.last().text, QStringLiteral("Fourth"));
    }

    // No answer is queued, so the fake open dialog behaves as if the user had cancelled it. The
    // dialog was asked once, yet there is no message and the exam still equals a newly made one.
    void cancelledImportSaysNothing()
    {
        start();
        m_shell->setPageIndex(AppShell::ImportPage);
        click("importFileButton");
        QCOMPARE(m_fakes.fileOpenDialog->requests.size(), 1);
        QCoreApplication::processEvents();
        QVERIFY(shownMessages().isEmpty());
        QCOMPARE(m_shell->exam(), Exam());
    }
};

QTEST_MAIN(TstShellFlows)
#include "tst_shellflows.moc"
