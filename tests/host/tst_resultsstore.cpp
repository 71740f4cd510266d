/*
 * Drives the shell through its widgets against temporary folders, then checks both what the shell
 * shows and what lies on disk. Instance fills the registry, builds the shell on it, and has
 * helpers that type or click and then wait for the store to settle, so that the checks see
 * finished writes. storedTitles and readAll go straight to the files, past the shell's own lists.
 * A killed program is imitated by copying the folder while one instance still runs and starting
 * another on the copy. The clock is a fake, so time stamps in texts and file names are fixed.
 */
#include "core/model/ResultRecord.h"
#include "gui/shell/AppShell.h"
#include "gui/shell/SnackBar.h"
#include "platform/PlatformRegistry.h"
#include "store/FilePreferencesStore.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace quizmoor;
using namespace quizmoor::test;

namespace {

// One running instance of the program: a shell over the results folder,
// every other service faked.
struct Instance {
    // Members are destroyed in reverse order, so the shell goes first, while the registry and the
    // fakes it was built on still exist. Keep this order.
    Fakes fakes;
    PlatformRegistry registry;
    std::unique_ptr<AppShell> shell;

    // The hooks go to the file store, which lets a test make disk writes fail; without them the
    // store gets an empty set.
    explicit Instance(const QString& folder, atomicfile::Hooks hooks = {})
    {
        fakes.registerAll(registry);
        registry.add<PreferencesStore>(std::make_shared<FilePreferencesStore>(folder, std::move(hooks)));
        shell = std::make_unique<AppShell>(registry);
        shell->resize(1280, 800);
        shell->show();
        settle(); // the results are read on a worker
    }

    // Waits until the store is neither read nor written.
    void settle() { QTRY_VERIFY(!shell->isStoringResults()); }

    // Takes a one-question exam of that title and submits it.
    void finishAttempt(const QString& title)
    {
        shell->exam().title = title;
        // One question without choices is enough: the tests that use this look at titles and
        // counts, not at the score.
        shell->exam().questions = { Question(QStringLiteral("single"), QStringLiteral("Q")) };
        shell->setPageIndex(AppShell::TakeExamPage);
        auto* name = shell->findChild<QLineEdit*>(QStringLiteral("candidateNameEdit"));
        QVERIFY(name);
        QTest::keyClicks(name, QStringLiteral("Ann"));
        QTest::keyClick(name, Qt::Key_Return);
        // The first question is also the last, so moving right submits the attempt instead of
        // showing another question.
        QTest::keyClick(shell->findChild<QWidget*>(QStringLiteral("examView")), Qt::Key_Right);
        QCOMPARE(shell->pageIndex(), int(AppShell::ResultsPage));
        settle();
    }

    // Clicks the widget with that object name and waits for the store, since a click may start a
    // write. The name doubles as the failure message when no such widget exists.
    void click(const char* name)
    {
        QWidget* button = shell->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Keeps the shell's order, which is newest first: after a1, b1 and a2 are stored, the list
    // reads a2, b1, a1.
    QStringList titles() const
    {
        QStringList names;
        for (const ResultRecord& r : shell->results())
            names << r.examTitle;
        return names;
    }

    // The message on show comes first and the waiting ones follow, so the list reads in the order
    // in which the user sees them.
    QStringList messages() const
    {
        const SnackBar* bar = shell->findChild<SnackBar*>();
        QStringList all = bar->pending();
        if (!bar->currentText().isEmpty())
            all.prepend(bar->currentText());
        return all;
    }
};

// A file that is missing or cannot be opened gives empty bytes, the same as an empty file, so a
// test can poll for a file that has not been written yet.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a kill leaves: the folder's files as they are on disk now.
void copyFolder(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite, so the target folder must not hold these names yet.
    // Subfolders are not copied.
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files))
        QVERIFY(QFile::copy(file.filePath(), to + u'/' + file.fileName()));
}

// Sorted by name, so a copy of the questions (attempt-exam-…) comes before a copy of the state
// (attempt-unreadable-…), and the last entry is the state.
QStringList keptAside(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("attempt*-unreadable-*") }, QDir::Files, QDir::Name);
}

// Three questions, A right each time, half an hour.
void setThreeQuestions(Exam& exam)
{
    exam.title = QStringLiteral("Net");
    exam.timeLimitMinutes = 30;
    // Emptied first, so the exam ends up with exactly three questions whatever it held before.
    exam.questions.clear();
    for (int i = 1; i <= 3; ++i) {
        Question q(QStringLiteral("single"), QStringLiteral("Q") + QString::number(i));
        q.choices = { Choice { QStringLiteral("A"), QStringLiteral("yes"), {}, {} },
            Choice { QStringLiteral("B"), QStringLiteral("no"), {}, {} } };
        q.correct = { QStringLiteral("A") };
        exam.questions << q;
    }
}

// Starts the three questions, answers the first, flags the second and stays there.
void beginAttempt(Instance& instance)
{
    // The exam is filled in before the page opens, because the attempt is started from that page.
    setThreeQuestions(instance.shell->exam());
    instance.shell->setPageIndex(AppShell::TakeExamPage);
    auto* name = instance.shell->findChild<QLineEdit*>(QStringLiteral("candidateNameEdit"));
    QVERIFY(name);
    // The page may not be on screen at once, so wait until the field is visible before typing into
    // it.
    QTRY_VERIFY(name->isVisible());
    QTest::keyClicks(name, QStringLiteral("Ann"));
    QTest::keyClick(name, Qt::Key_Return);
    QWidget* view = instance.shell->findChild<QWidget*>(QStringLiteral("examView"));
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    // A is the right choice, so this one answer gives the later "1/3 answered" and the score of 1.
    QTest::mouseClick(instance.shell->findChild<QWidget*>(QStringLiteral("choiceTile_A")), Qt::LeftButton);
    QTest::keyClick(view, Qt::Key_Right);
    auto* flag = instance.shell->findChild<QCheckBox*>(QStringLiteral("examFlag"));
    // The move right came first, so the flag lands on the second question, which has index 1 in
    // the stored state.
    QTest::mouseClick(flag, Qt::LeftButton);
    QVERIFY(flag->isChecked());
    instance.settle();
}

// Reads the file itself, not an instance's list. Text that does not parse as results gives an
// empty list, so an empty answer alone does not tell a cleared store from a damaged one.
QStringList storedTitles(const QString& folder)
{
    const auto records
        = results::fromJsonText(QString::fromUtf8(readAll(folder + QStringLiteral("/results.value"))));
    QStringList names;
    for (const ResultRecord& r : records.value_or(QList<ResultRecord>()))
        names << r.examTitle;
    return names;
}

} // namespace

// The results and the running attempt through the shell against a real
// folder: what two instances, an unreadable store, a failing disk and a
// program ended mid-attempt do to what is stored.
class TstResultsStore : public QObject {
    Q_OBJECT

private slots:
    void twoInstancesKeepEachOthersResults()
    {
        QTemporaryDir dir;
        Instance a(dir.path());
        // Started before a stores anything, so b's own list lacks a1. If b wrote that list as it
        // stands, a1 would be lost.
        Instance b(dir.path());
        a.finishAttempt(QStringLiteral("a1"));
        b.finishAttempt(QStringLiteral("b1"));
        a.finishAttempt(QStringLiteral("a2"));
        const QStringList all { QStringLiteral("a2"), QStringLiteral("b1"), QStringLiteral("a1") };
        QCOMPARE(storedTitles(dir.path()), all);
        // Each list becomes what its last write stored.
        QCOMPARE(a.titles(), all);
        // b last wrote before a2 was stored, so it does not show a2 although the file holds it.
        QCOMPARE(b.titles(), (QStringList { QStringLiteral("b1"), QStringLiteral("a1") }));

        // Clear removes what is stored, not only what this instance shows.
        b.shell->setPageIndex(AppShell::ResultsPage);
        // The stored a2 is not in b's list, which makes this the case where clearing by the shown
        // list would leave something behind.
        b.click("clearResultsButton");
        QCOMPARE(storedTitles(dir.path()), QStringList());
        QVERIFY(b.titles().isEmpty());
    }

    // What lies in the store's place decides whether it is copied aside
    // first or left alone; either way the attempt is not lost.
    void unreadableStoreIsNeverLost_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: a directory in the way
        QTest::addColumn<QString>("message"); // empty: copied aside, then stored
        QTest::newRow("directory in the way")
            << QByteArray()
            << QStringLiteral("Saved results could not be read: It is not a file.\n"
                              "Results could not be saved: the stored results cannot be read (It is not a "
                              "file.) and are left as they are");
        // The byte c3 opens a two-byte sequence that 28 cannot continue, so decoding fails before
        // the JSON matters.
        QTest::newRow("invalid UTF-8") << QByteArray("[{\"username\": \"\xc3\x28\xff\"}]\n\x80") << QString();
        // Proper UTF-8, but the array breaks off after the comma, so it is the parser that rejects
        // it.
        QTest::newRow("not JSON") << QByteArray("[{\"username\": \"x\"},") << QString();
    }
    void unreadableStoreIsNeverLost()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.value"));
        // Empty bytes select the directory case; the other rows write their bytes to the file,
        // which closes at the end of its block, before the instance reads it.
        if (bytes.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("results.value")));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Set before the instance is built, because its constructor already reads the store. The
        // pattern takes one warning of any text, and the test fails if none comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        Instance instance(dir.path());
        instance.finishAttempt(QStringLiteral("ann"));
        QCOMPARE(instance.titles(), QStringList { QStringLiteral("ann") });
        const QStringList copies
            = QDir(dir.path()).entryList({ QStringLiteral("results-unreadable-*") }, QDir::Files);
        // A row with a message expects the store to be left alone: the directory stays, no copy is
        // made, and the attempt lives on only in the shell's list, counted as unsaved.
        if (!message.isEmpty()) {
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(copies.isEmpty());
            QCOMPARE(instance.shell->unsavedResultCount(), 1);
            QCOMPARE(instance.messages().join(u'\n'), message);
            return;
        }
        // The stamp is the fake clock's start, 2026-01-02 09:30:00, which this test never moves.
        QCOMPARE(copies, QStringList { QStringLiteral("results-unreadable-20260102-093000.value") });
        // The copy must match byte for byte, including the bytes that are not valid UTF-8.
        QCOMPARE(readAll(dir.filePath(copies.first())), bytes);
        QCOMPARE(storedTitles(dir.path()), QStringList { QStringLiteral("ann") });
        QCOMPARE(instance.shell->unsavedResultCount(), 0);
    }

    // A full disk: the attempt stays, marked, the reason is said, and the
    // stored list is the old one whole; once there is room, Save again
    // stores it. Clear on a full disk says so and keeps the list.
    void fullDiskKeepsTheAttemptAndSaysWhy()
    {
        QTemporaryDir dir;
        // Has no hooks, so it can fill the store with a good record before the disk is made to
        // look full.
        Instance earlier(dir.path());
        earlier.finishAttempt(QStringLiteral("earlier"));

        // The hook holds a reference to this flag, so it is declared before the instance that uses
        // the hook and outlives it.
        bool full = true;
        atomicfile::Hooks hooks;
        // The hook writes nothing itself. Returning the size lets the real write go ahead, as the
        // last check shows by finding both titles on disk; -1 with errno set is a failed write,
        // and ENOSPC supplies the "No space left on device" in the messages.
        hooks.write = [&full](const char*, qint64 size) -> qint64 {
            if (!full)
                return size;
            errno = ENOSPC;
            return -1;
        };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        Instance instance(dir.path(), hooks);
        instance.finishAttempt(QStringLiteral("ann"));
        QCOMPARE(instance.titles(), (QStringList { QStringLiteral("ann"), QStringLiteral("earlier") }));
        QCOMPARE(instance.shell->unsavedResultCount(), 1);
        // Whether the attempt's own copy is said to have failed too depends on
        // whether that write ended before the submit.
        QStringList messages = instance.messages();
        messages.removeIf(
            [](const QString& m) { return m.startsWith(QStringLiteral("The attempt is not kept")); });
        QCOMPARE(
            messages, QStringList { QStringLiteral("Results could not be saved: No space left on device") });
        QCOMPARE(storedTitles(dir.path()), QStringList { QStringLiteral("earlier") });

        // Clearing has to write as well, so it fails on the same full disk; both the shown and the
        // stored list must stay as they were.
        instance.click("clearResultsButton");
        QCOMPARE(instance.titles().size(), 2);
        QCOMPARE(storedTitles(dir.path()), QStringList { QStringLiteral("earlier") });
        QVERIFY(instance.messages().contains(
            QStringLiteral("Results could not be cleared: No space left on device")));

        // The store has its own copy of the hooks, but that copy refers to this same flag, so the
        // change takes effect at once.
        full = false;
        instance.click("saveResultsAgainButton");
        QCOMPARE(instance.shell->unsavedResultCount(), 0);
        QCOMPARE(
            storedTitles(dir.path()), (QStringList { QStringLiteral("ann"), QStringLiteral("earlier") }));
    }

    void anAttemptCutShortGoesOnWhereItStopped()
    {
        // One folder belongs to the running instance and the other receives the copy, so the two
        // instances never share files.
        QTemporaryDir running;
        QTemporaryDir afterKill;
        {
            Instance instance(running.path());
            beginAttempt(instance);
            // The flag came after the move: it reaches the folder within a clock step.
            QTRY_VERIFY2(readAll(running.filePath(QStringLiteral("attempt.value"))).contains("\"flags\":[1]"),
                readAll(running.filePath(QStringLiteral("attempt.value"))).constData());
            instance.settle();
            // Copied while the instance is alive, so nothing that its orderly shutdown writes or
            // removes can reach the copy.
            copyFolder(running.path(), afterKill.path());
        }

        Instance instance(afterKill.path());
        // An hour is twice the limit of 30 minutes. The checks below expect the attempt to go on
        // at its second question all the same, so the time away must not end it.
        instance.fakes.clock->advance(3600);
        // The offer waits where attempts are taken, with Resume ready for Return.
        QCOMPARE(instance.shell->pageIndex(), int(AppShell::TakeExamPage));
        auto* offer = instance.shell->findChild<QLabel*>(QStringLiteral("resumeOfferText"));
        QVERIFY(offer);
        QTRY_VERIFY(offer->isVisible());
        // Only the first question counts as answered; the flag on the second adds nothing. The
        // start time comes from the first instance's clock, not from the one just advanced.
        QCOMPARE(offer->text(),
            QStringLiteral("Resume the attempt of Ann on Net (1/3 answered, started 2026-01-02 09:30)"));
        QTRY_COMPARE(QApplication::focusWidget(),
            instance.shell->findChild<QWidget*>(QStringLiteral("resumeAttemptButton")));
        // Sent to whatever has the focus, so this also proves that Return alone resumes the
        // attempt.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        QWidget* view = instance.shell->findChild<QWidget*>(QStringLiteral("examView"));
        QVERIFY(view);
        QCOMPARE(instance.shell->findChild<QLabel*>(QStringLiteral("examPosition"))->text(),
            QStringLiteral("Q:2"));
        QVERIFY(instance.shell->findChild<QCheckBox*>(QStringLiteral("examFlag"))->isChecked());
        // The first press goes from question 2 to 3, and the second, on the last question,
        // submits.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(instance.shell->pageIndex(), int(AppShell::ResultsPage));
        instance.settle();
        const ResultRecord result = instance.shell->results().first();
        // The answer to question 1 was given before the cut, so a score of 1 shows that it came
        // back with the attempt.
        QCOMPARE(result.score, 1);
        QCOMPARE(result.candidate, QStringLiteral("Ann"));
        // A submitted attempt leaves neither its state nor its questions behind, so the next start
        // has nothing to offer.
        QVERIFY(!QFile::exists(afterKill.filePath(QStringLiteral("attempt.value"))));
        QVERIFY(!QFile::exists(afterKill.filePath(QStringLiteral("attempt-exam.value"))));
    }

    void anUnreadableAttemptIsKeptAside_data()
    {
        // Names what the test spoils: "state" cuts the state file short, "exam" alters the
        // questions file, and any other value removes that file.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("state not JSON")
            << QStringLiteral("state")
            << QStringLiteral("The interrupted attempt could not be read: it is not a "
                              "stored attempt. It was kept aside.");
        QTest::newRow("questions changed") << QStringLiteral("exam")
                                           << QStringLiteral("The interrupted attempt could not be read: its "
                                                             "questions were changed. It was kept aside.");
        QTest::newRow("questions missing") << QStringLiteral("no exam")
                                           << QStringLiteral("The interrupted attempt could not be read: its "
                                                             "questions are missing. It was kept aside.");
    }

    void anUnreadableAttemptIsKeptAside()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir running;
        QTemporaryDir afterKill;
        {
            Instance instance(running.path());
            beginAttempt(instance);
            copyFolder(running.path(), afterKill.path());
        }
        const QString state = afterKill.filePath(QStringLiteral("attempt.value"));
        const QString exam = afterKill.filePath(QStringLiteral("attempt-exam.value"));
        if (damage == QStringLiteral("state")) {
            QFile file(state);
            // WriteOnly empties the file first, so the broken JSON replaces the whole state.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"version\": 1, \"order\": [");
        } else if (damage == QStringLiteral("exam")) {
            QFile file(exam);
            QVERIFY(file.open(QIODevice::Append));
            // One added space is enough: a change in the bytes must count as changed questions.
            file.write(" ");
        } else {
            QVERIFY(QFile::remove(exam));
        }
        // Read before the next instance starts, since that instance moves the file away.
        const QByteArray damagedState = readAll(state);

        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("stored attempt cannot be resumed")));
        Instance instance(afterKill.path());
        QVERIFY(instance.messages().contains(message));
        // With nothing to resume, the shell stays on the builder page instead of opening where
        // attempts are taken.
        QCOMPARE(instance.shell->pageIndex(), int(AppShell::BuilderPage));
        QVERIFY(!QFile::exists(state));
        const QStringList aside = keptAside(afterKill.path());
        QVERIFY(!aside.isEmpty());
        // The last name is the state's copy, which must hold the bytes as they were found, damaged
        // or not.
        QCOMPARE(readAll(afterKill.filePath(aside.constLast())), damagedState);
    }
};

// The slots build and click widgets, so this main has to create a QApplication.
QTEST_MAIN(TstResultsStore)
#include "tst_resultsstore.moc"
