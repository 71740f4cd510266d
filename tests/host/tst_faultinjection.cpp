/*
 * Breaks saves on purpose and checks that the old content stays readable as a whole and that the
 * folder ends up with nothing else in it. Two tests swap the write and rename steps for hooks that
 * fail at a chosen byte, and another lets a helper process die during a save. The rest cover an
 * abandoned lock, file permissions and a folder that cannot exist. The failure tests share one
 * pattern: save old content, make a second save fail, compare with the old bytes, list the
 * leftovers.
 */
#include "host/QtFileSaver.h"
#include "store/AtomicFile.h"
#include "store/FilePreferencesStore.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quizmoor;

namespace {

// Large enough to take several write chunks.
QByteArray content(char fill, qsizetype size = 3 * 1024 * 1024 + 17)
{
    // The wrapping adds 7 bytes in front and 3 behind, so the default size gives 3145745 + 10 =
    // 3145755 bytes. The fault table counts from this full length, not from the size argument.
    QByteArray bytes(size, fill);
    bytes.prepend("[{\"v\":\"");
    bytes.append("\"}]");
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file fails the comparison with the
    // expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes that fail once failAt bytes have gone out (never when negative);
// renames that fail when failRename is set.
atomicfile::Hooks failing(qint64 failAt, bool failRename, qint64* written)
{
    atomicfile::Hooks hooks;
    // The hook only counts: it touches no file and reports how many bytes it took. The count lives
    // with the caller because it has to add up over the write calls of a whole save, so written
    // must stay valid as long as the hooks are used.
    hooks.write = [failAt, written](const char*, qint64 size) -> qint64 {
        // A write ending exactly at failAt still succeeds. The one that crosses it is reported
        // short and the next as an error: with failAt 1, a first write of 100 bytes returns 1,
        // then part is 0 and the result is -1. With failAt 0 the very first write returns -1.
        if (failAt >= 0 && *written + size > failAt) {
            const qint64 part = failAt - *written;
            *written = failAt;
            return part > 0 ? part : -1;
        }
        *written += size;
        return size;
    };
    if (failRename)
        hooks.rename = [](const QString&, const QString&) { return false; };
    return hooks;
}

QStringList strayFiles(const QString& directory, const QString& keep)
{
    // Hidden is needed because the lock names used below start with a dot, and a plain listing
    // would leave them out.
    QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(keep);
    return names;
}

} // namespace

class TstFaultInjection : public QObject {
    Q_OBJECT

private:
    // Not a slot itself: the _data slots of the store test and the saver test forward here, so
    // both meet the same failures.
    void faults_data()
    {
        const qint64 size = content('n').size();
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<bool>("failRename");
        QTest::newRow("first byte") << qint64(0) << false;
        QTest::newRow("second byte") << qint64(1) << false;
        QTest::newRow("a chunk boundary") << qint64(1024 * 1024) << false;
        QTest::newRow("middle") << size / 2 << false;
        // Comes to 3145754: every byte but one is accepted before the failure.
        QTest::newRow("last byte") << size - 1 << false;
        // -1 lets the writes through, so the save gets as far as the rename before it fails.
        QTest::newRow("rename") << qint64(-1) << true;
    }

private slots:
    void storeKeepsTheOldValueWhole_data() { faults_data(); }
    void storeKeepsTheOldValueWhole()
    {
        QFETCH(qint64, failAt);
        QFETCH(bool, failRename);
        QTemporaryDir dir;
        const QByteArray old = content('o');
        const QByteArray next = content('n');
        QVERIFY(FilePreferencesStore(dir.path()).write(QStringLiteral("results"), old).ok);

        qint64 written = 0;
        // Only the folder is shared with the store that wrote the old value; the hooks belong to
        // this one alone.
        FilePreferencesStore faulty(dir.path(), failing(failAt, failRename, &written));
        const StoreResult failed = faulty.write(QStringLiteral("results"), next);
        QVERIFY(!failed.ok);
        QVERIFY(!failed.error.isEmpty());
        FilePreferencesStore store(dir.path());
        QCOMPARE(store.read(QStringLiteral("results")).bytes, old);
        const QString file = QFileInfo(store.fileForKey(QStringLiteral("results"))).fileName();
        QCOMPARE(strayFiles(dir.path(), file), QStringList());

        // A failed save must not block the next one, for instance by a lock it kept.
        QVERIFY(store.write(QStringLiteral("results"), next).ok);
        QCOMPARE(store.read(QStringLiteral("results")).bytes, next);
    }

    void saverKeepsTheOldFileWhole_data() { faults_data(); }
    void saverKeepsTheOldFileWhole()
    {
        QFETCH(qint64, failAt);
        QFETCH(bool, failRename);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Net.exam"));
        QCOMPARE(QtFileSaver::writeAtomically(path, content('o')).outcome, SaveResult::Outcome::Saved);

        qint64 written = 0;
        const SaveResult result
            = QtFileSaver::writeAtomically(path, content('n'), failing(failAt, failRename, &written));
        QCOMPARE(result.outcome, SaveResult::Outcome::Failed);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(readAll(path), content('o'));
        QCOMPARE(strayFiles(dir.path(), QStringLiteral("Net.exam")), QStringList());
    }

    void killedProcessLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("between write and rename") << QStringLiteral("kill-before-rename");
        QTest::newRow("in the middle of writing") << QStringLiteral("kill-mid-write");
    }
    void killedProcessLeavesTheOldFile()
    {
        QFETCH(QString, mode);
        QTemporaryDir dir;
        FilePreferencesStore store(dir.path());
        const QByteArray old = content('o');
        QVERIFY(store.write(QStringLiteral("results"), old).ok);
        // The helper gets the new bytes as a file. It lies in the watched folder, so it has to be
        // removed before the stray files are listed.
        const QString newContent = dir.filePath(QStringLiteral("new.bin"));
        {
            QFile file(newContent);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content('n'));
        }
        QProcess writer;
        // fault_writer must lie in the test program's own folder. It is given the target, the file
        // with the new bytes and the way to die, in that order.
        writer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/fault_writer"),
            { store.fileForKey(QStringLiteral("results")), newContent, mode });
        QVERIFY(writer.waitForFinished(30000));
        // Shows that the helper was really cut off; after a normal exit the next comparison would
        // say nothing about a kill.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        QCOMPARE(store.read(QStringLiteral("results")).bytes, old);
        // What the crash left (a hidden temporary file, the dead writer's
        // lock) is never read as a value and is gone after the next write.
        QVERIFY(store.write(QStringLiteral("results"), "[]").ok);
        QCOMPARE(store.read(QStringLiteral("results")).bytes, QByteArray("[]"));
        QFile::remove(newContent);
        QCOMPARE(strayFiles(dir.path(), QStringLiteral("results.value")), QStringList());
    }

    // A process killed between creating a lock file and writing its pid into
    // it leaves the file empty; that lock is taken over once it is not fresh,
    // for the replace and for the store's update alike.
    void emptyLockLeftByAKillIsTakenOver_data()
    {
        QTest::addColumn<QString>("lockName");
        QTest::newRow("replace") << QStringLiteral(".results.value.lock");
        QTest::newRow("update") << QStringLiteral(".results.value.update-lock");
    }
    void emptyLockLeftByAKillIsTakenOver()
    {
        QFETCH(QString, lockName);
        QTemporaryDir dir;
        FilePreferencesStore store(dir.path());
        QFile lock(dir.filePath(lockName));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Five seconds back makes the lock old enough to be taken over. setFileTime needs the file
        // open, so the close comes after it.
        QVERIFY(
            lock.setFileTime(QDateTime::currentDateTime().addSecs(-5), QFileDevice::FileModificationTime));
        lock.close();
        const StoreResult result = store.update(
            QStringLiteral("results"), [](const StoredValue&) { return std::optional<QByteArray>("[]"); });
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(store.read(QStringLiteral("results")).bytes, QByteArray("[]"));
    }

    void permissionsFollowTheUserAndTheOldFile_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("oldMode"); // -1: no file yet
        QTest::addColumn<int>("mode");
        // A new file gets 0666 less the umask: 0666 without 022 is 0644, without 077 it is 0600.
        QTest::newRow("new, umask 022") << 022 << -1 << 0644;
        QTest::newRow("new, umask 077") << 077 << -1 << 0600;
        QTest::newRow("new, umask 002") << 002 << -1 << 0664;
        QTest::newRow("existing 0640 kept") << 077 << 0640 << 0640;
        // 0444 gains the owner's write bit, 0200, and becomes 0644.
        QTest::newRow("existing read-only made writable for its owner") << 022 << 0444 << 0644;
    }
    void permissionsFollowTheUserAndTheOldFile()
    {
        QFETCH(int, umask);
        QFETCH(int, oldMode);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.value"));
        if (oldMode >= 0) {
            QVERIFY(atomicfile::replace(path, "old").ok);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)) == 0);
        }
        // The local umask hides the function, hence the "::". The mask belongs to the whole
        // process, so it is put back before the first check: a failing QVERIFY2 returns at once,
        // and later tests would run under the wrong mask.
        const mode_t previous = ::umask(mode_t(umask));
        const atomicfile::Result result = atomicfile::replace(path, "new");
        ::umask(previous);
        QVERIFY2(result.ok, qPrintable(result.error));
        struct stat info { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // 07777 drops the file type bits and keeps the permissions.
        QCOMPARE(int(info.st_mode & 07777), mode);
        QCOMPARE(readAll(path), QByteArray("new"));
    }

    void unwritablePlacesFailWithAReason()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("a-file"));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder that cannot exist: its parent is a file.
        const SaveResult result = QtFileSaver::writeAtomically(blocker + QStringLiteral("/Net.exam"), "x");
        QCOMPARE(result.outcome, SaveResult::Outcome::Failed);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(!FilePreferencesStore(blocker + QStringLiteral("/prefs")).write(QStringLiteral("k"), "v").ok);
    }
};

QTEST_MAIN(TstFaultInjection)
#include "tst_faultinjection.moc"
