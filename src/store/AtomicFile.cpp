#include "store/AtomicFile.h"

#include "store/Logging.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quizmoor::atomicfile {

namespace {

constexpr qint64 chunkSize = 1 << 20;
constexpr int lockTimeoutMs = 10000;

bool renameOver(const QString& from, const QString& to)
{
    // rename(2) replaces the target in one step; QFile::rename refuses an
    // existing target.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void syncDirectory(const QString& directory)
{
    // Makes the rename itself durable; a failure here loses nothing.
    QFile dir(directory);
    if (dir.open(QIODevice::ReadOnly))
        ::fsync(dir.handle());
}

// The permissions a new file gets from open(2) with mode 0666: the user's
// default, 0666 masked by the umask.
mode_t defaultFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~mode_t(mask);
            }
        }
    }
    // Without /proc the mask can only be read by setting it; put it back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// A new file gets the user's default permissions; a replaced one keeps its
// own, except that its owner can always read and write it (a file the owner
// cannot write would make every later write fail).
mode_t modeFor(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return (info.st_mode & 07777) | S_IRUSR | S_IWUSR;
    return defaultFileMode();
}

// Temporary files of this target left behind by a writer that was killed.
// Called under the target's lock, when no other writer can be at work.
void removeLeftovers(const QFileInfo& target)
{
    QDir directory = target.absoluteDir();
    const QString prefix = u'.' + target.fileName() + u'.';
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QStringList names
        = directory.entryList({ prefix + u'*' }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!suffix.match(QStringView(name).mid(prefix.size())).hasMatch())
            continue;
        if (directory.remove(name))
            qCInfo(lcStore) << "removed" << name << "left by an interrupted write";
    }
}

} // namespace

bool takeLock(QLockFile& lock, int timeoutMs)
{
    lock.setStaleLockTime(0);
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (lock.tryLock(int(std::min<qint64>(deadline.remainingTime(), 500))))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        qint64 pid = 0;
        QString host;
        QString application;
        const QString path = lock.fileName();
        const qint64 age = QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
        if (!lock.getLockInfo(&pid, &host, &application) && QFileInfo::exists(path) && age > 2000) {
            qCWarning(lcStore) << "taking over the lock" << path << "left without an owner";
            lock.removeStaleLockFile();
        }
    }
}

Result replace(const QString& path, const QByteArray& bytes, const Hooks& hooks)
{
    const QFileInfo target(path);
    // One writer at a time per file, across processes; a lock left by a
    // process that died is taken over (its pid is no longer running).
    QLockFile lock(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".lock"));
    if (!takeLock(lock, lockTimeoutMs)) {
        return { false,
            lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("Another program is writing this file.")
                : QStringLiteral("The folder does not allow a lock file beside the file.") };
    }
    removeLeftovers(target);

    QTemporaryFile temp(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open())
        return { false, temp.errorString() };
    if (::fchmod(temp.handle(), modeFor(path)) != 0)
        return { false, QString::fromLocal8Bit(std::strerror(errno)) };

    for (qint64 done = 0; done < bytes.size();) {
        const qint64 size = std::min(chunkSize, bytes.size() - done);
        const qint64 written = hooks.write ? hooks.write(bytes.constData() + done, size)
                                           : temp.write(bytes.constData() + done, size);
        if (hooks.write && written > 0)
            temp.write(bytes.constData() + done, written);
        if (written <= 0) {
            if (!hooks.write)
                return { false, temp.errorString() };
            return { false,
                errno ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("Writing failed.") };
        }
        done += written;
    }
    if (!temp.flush() || ::fsync(temp.handle()) != 0)
        return { false, QString::fromLocal8Bit(std::strerror(errno)) };
    const QString tempPath = temp.fileName();
    temp.close();
    const bool renamed = hooks.rename ? hooks.rename(tempPath, path) : renameOver(tempPath, path);
    if (!renamed)
        return { false,
            QStringLiteral("The file could not be replaced: ")
                + QString::fromLocal8Bit(std::strerror(errno)) };
    temp.setAutoRemove(false); // it is the target now
    syncDirectory(target.absolutePath());
    return { true, {} };
}

} // namespace quizmoor::atomicfile
