/*
 * Runs the desktop side of the program against real windows, dialogs and temporary folders. The
 * window tests follow the start: awakeFromNib registers the services, and the application's
 * content, the window's appearance and the import of a given file follow from the event loop, so
 * those checks wait with QTRY macros. The other tests use the preferences store, the file saver,
 * the confirm dialog and the file reader directly, each with its own folder or parent window. Both
 * the good result and the reported failure are checked for the classes that touch files.
 */
#include "gui/shell/AppShell.h"
#include "gui/shell/RootView.h"
#include "host/AppDelegate.h"
#include "host/MainWindow.h"
#include "host/QtConfirmDialog.h"
#include "host/QtFileOpenDialog.h"
#include "host/QtFileSaver.h"
#include "store/FilePreferencesStore.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quizmoor;

// Qt Test runs the slots in the order they are declared, with initTestCase ahead of them; a slot
// ending in _data only fills the table for its namesake.
class TstHost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Keeps the real preferences store away from the user's own data.
        QStandardPaths::setTestModeEnabled(true);
    }

    void registersEveryServiceOnceInOrderBeforeFirstUse()
    {
        // Nothing has run the event loop yet when the events are first compared, so the exact
        // match also shows that no service was used during registration.
        MainWindow window;
        window.awakeFromNib();
        PlatformRegistry& registry = window.rootView()->registry();
        const QStringList registrations {
            QStringLiteral("register:imagePicker"),
            QStringLiteral("register:fileSaver"),
            QStringLiteral("register:fileOpenDialog"),
            QStringLiteral("register:screenGeometry"),
            QStringLiteral("register:preferencesStore"),
            QStringLiteral("register:windowService"),
            QStringLiteral("register:clock"),
            QStringLiteral("register:processControl"),
            QStringLiteral("register:confirmDialog"),
            QStringLiteral("register:desktopAppearance"),
        };
        QCOMPARE(registry.events(), registrations);

        // The application starts from the event loop, after registration.
        QTRY_VERIFY(window.rootView()->content() != nullptr);
        // Uses are logged in the same list behind the ten registrations, so index 10 holds the
        // first use. A service registered late or twice would push it back or show up there.
        QCOMPARE(registry.events().mid(0, registrations.size()), registrations);
        QCOMPARE(registry.events().at(registrations.size()), QStringLiteral("use:windowService"));
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Quizmoor"));
        QVERIFY(window.isFullScreen());
        QCOMPARE(window.centralWidget(), window.rootView());
    }

    // A file given at start is imported once the window is on screen, as
    // the import page would import it.
    void importsAFileGivenAtStartOnceShown()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("bank.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The question's number is not part of its text: "Q: 1 Pick B" is expected back as "Pick
        // B".
        file.write("Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n");
        file.close();

        MainWindow window;
        window.awakeFromNib();
        // Called before the shell exists, so the window has to hold on to the path until there is
        // something to import into.
        window.openFile(file.fileName());
        // Returns as soon as the shell is found, which is early enough to see the state before the
        // import begins.
        QTRY_VERIFY(window.rootView()->findChild<AppShell*>());
        auto* shell = window.rootView()->findChild<AppShell*>();
        QVERIFY(!shell->isImporting()); // the window is not shown yet
        QTRY_COMPARE(shell->exam().questions.size(), 1);
        QVERIFY(window.isVisible());
        QCOMPARE(shell->exam().questions.first().text, QStringLiteral("Pick B"));
    }

    void keepsItsOwnFrame()
    {
        // The function handed the root view does nothing, so only the window itself is looked at,
        // without the application inside.
        MainWindow window([](RootView&) {});
        window.awakeFromNib();
        QCOMPARE(window.geometry(), MainWindow::initialFrame());
        QVERIFY(window.rootView() != nullptr);
    }

    void closingTheWindowEndsTheProgram()
    {
        // Must be alive while the loop runs and is set up before the window, as at a real start.
        AppDelegate delegate(*qApp);
        QVERIFY(qApp->quitOnLastWindowClosed());
        MainWindow window([](RootView&) {});
        window.awakeFromNib();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Closing the window must end the event loop with code 0; the guard
        // only ends a loop that would otherwise never stop.
        QTimer::singleShot(0, &window, &QWidget::close);
        QTimer guard;
        guard.setSingleShot(true);
        // 99 can't be mistaken for a normal end: if closing does not stop the loop, the test fails
        // after ten seconds instead of hanging. The close above is posted with a zero timer
        // because it has to happen inside exec().
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        QCOMPARE(QApplication::exec(), 0);
    }

    void preferencesStoreKeepsValuesPerKey()
    {
        QTemporaryDir dir;
        FilePreferencesStore store(dir.path() + QStringLiteral("/prefs"));
        // The prefs folder does not exist yet; reading from it is an absent value, not an error.
        QCOMPARE(store.read(QStringLiteral("results")).state, StoredValue::State::Absent);

        // The bytes 0xff 0xfe are not valid UTF-8, so they would come back changed if the value
        // passed through a text string on its way. The quotes would show missing escaping in the
        // same way.
        const QByteArray big = QByteArray(100000, 'x') + "\"quoted\" \xc3\xa9 \xff\xfe not UTF-8";
        QVERIFY(store.write(QStringLiteral("results"), "first").ok);
        // The second write to the same key replaces "first" and does not append to it.
        QVERIFY(store.write(QStringLiteral("results"), big).ok);
        const StoredValue stored = store.read(QStringLiteral("results"));
        QCOMPARE(stored.state, StoredValue::State::Read);
        QCOMPARE(stored.bytes, big);

        // A key cannot name a file outside the store's folder.
        QVERIFY(store.write(QStringLiteral("../escape"), "v").ok);
        QVERIFY(QFileInfo(store.fileForKey(QStringLiteral("../escape"))).absolutePath()
            == QDir(dir.path() + QStringLiteral("/prefs")).absolutePath());
        QCOMPARE(store.read(QStringLiteral("../escape")).bytes, QByteArray("v"));
        // This is where the key would land if it were used as a path: prefs/../escape.value is
        // escape.value beside the folder.
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/escape.value")));
    }

    void preferencesStoreReportsAFailedWrite()
    {
        QTemporaryDir dir;
        QFile blocker(dir.path() + QStringLiteral("/prefs"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        FilePreferencesStore store(blocker.fileName());
        const StoreResult written = store.write(QStringLiteral("results"), "[]");
        QVERIFY(!written.ok);
        QVERIFY(!written.error.isEmpty());
        // After the failed write the key still reads as absent, so a caller learns of the trouble
        // from the write's result and not from the read.
        QCOMPARE(store.read(QStringLiteral("results")).state, StoredValue::State::Absent);
    }

    void fileSaverWritesOrReportsWhyNot()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/exam.exam");
        QCOMPARE(
            QtFileSaver::writeAtomically(path, QByteArrayLiteral("{}")).outcome, SaveResult::Outcome::Saved);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArrayLiteral("{}"));

        // The saver does not create the missing folder; it reports the failure with a reason.
        const SaveResult failed = QtFileSaver::writeAtomically(
            dir.path() + QStringLiteral("/missing/exam.exam"), QByteArrayLiteral("{}"));
        QCOMPARE(failed.outcome, SaveResult::Outcome::Failed);
        QVERIFY(!failed.error.isEmpty());
        QVERIFY(!failed.saved());
    }

    // The question before losing work leans to keeping it: Return and
    // Escape choose the cancel button; only the confirm button goes ahead.
    void confirmDialogKeepsTheWorkByDefault_data()
    {
        // For the two button rows the text is also the object name that findChild looks up.
        QTest::addColumn<QString>("input"); // a key, or the button clicked
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Return") << QStringLiteral("Return") << false;
        QTest::newRow("Escape") << QStringLiteral("Escape") << false;
        QTest::newRow("cancel button") << QStringLiteral("cancelButton") << false;
        QTest::newRow("confirm button") << QStringLiteral("confirmButton") << true;
    }
    void confirmDialogKeepsTheWorkByDefault()
    {
        QFETCH(QString, input);
        QFETCH(bool, confirmed);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QtConfirmDialog confirm(&window);
        QList<bool> answers;
        // ask() returns while the dialog is still open, and the answer comes later through the
        // callback. That is why the test can find the dialog and operate it from here.
        confirm.ask({ QStringLiteral("Submit now?"), QStringLiteral("1 question is unanswered."),
                        QStringLiteral("Submit"), QStringLiteral("Keep working") },
            [&answers](bool yes) { answers << yes; });
        auto* dialog = window.findChild<QDialog*>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        // Input sent before the dialog is on screen might not reach it.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        QCOMPARE(cancel->text(), QStringLiteral("Keep working"));
        QVERIFY(cancel->isDefault());
        // Keys go to the widget that has the focus, as a user's would; focusWidget() may be null,
        // and then the dialog itself gets them.
        QWidget* keys = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        if (input == QStringLiteral("Return"))
            QTest::keyClick(keys, Qt::Key_Return);
        else if (input == QStringLiteral("Escape"))
            QTest::keyClick(keys, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>(input), Qt::LeftButton);
        // The whole list is compared, so a second answer already given would fail too.
        QTRY_COMPARE(answers, QList<bool> { confirmed });
    }

    void confirmDialogClosesWhenDismissed()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QtConfirmDialog confirm(&window);
        QList<bool> answers;
        confirm.ask({ QStringLiteral("Submit now?"), QStringLiteral("1 question is unanswered."),
                        QStringLiteral("Submit"), QStringLiteral("Keep working") },
            [&answers](bool yes) { answers << yes; });
        // QPointer turns null when the dialog is deleted, so the check after closing does not
        // touch a dead object.
        QPointer<QDialog> dialog = window.findChild<QDialog*>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        confirm.dismissAll();
        // Compared without waiting: dismissAll() must have answered "no" by the time it returns,
        // while the dialog may take a moment longer to vanish.
        QCOMPARE(answers, QList<bool> { false });
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        confirm.dismissAll(); // nothing left to close
        // A dialog already dismissed must not answer again.
        QCOMPARE(answers.size(), 1);
    }

    void fileOpenDialogReadsWholeFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Bank.TXT");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Q: one\n");
        file.close();
        const OpenedFile opened = QtFileOpenDialog::readFile(path);
        // The name comes without its folder and keeps its upper case.
        QCOMPARE(opened.name, QStringLiteral("Bank.TXT"));
        QCOMPARE(opened.bytes, QByteArrayLiteral("Q: one\n"));
        QVERIFY(opened.error.isEmpty());
        // The reasons are the user's words, not the file library's.
        QCOMPARE(QtFileOpenDialog::readFile(dir.path() + QStringLiteral("/gone.txt")).error,
            QStringLiteral("the file does not exist"));
        QCOMPARE(QtFileOpenDialog::readFile(dir.path()).error, QStringLiteral("it is a folder"));
    }
};

// The windows above need an application object, which this main creates before the first test; the
// test that closes the window runs that object's loop.
QTEST_MAIN(TstHost)
#include "tst_host.moc"
