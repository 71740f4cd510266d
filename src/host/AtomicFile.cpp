/*
 * Replaces a file's content by writing a complete sibling file and renaming it over the target.
 * The bytes pass through a chunked write, then a flush and fsync, then the rename, so the target
 * stays untouched until the new content has been synced. A return before the rename leaves the
 * temporary file to its destructor, which removes it.
 */
#include "host/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace quizmoor::atomicfile {

namespace {

constexpr qint64 chunkSize = 1 << 20;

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

} // namespace

Result replace(const QString& path, const QByteArray& bytes, const Hooks& hooks)
{
    const QFileInfo target(path);
    // The temporary file sits in the target's own folder because rename(2) cannot cross file
    // systems.
    QTemporaryFile temp(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open())
        return { false, temp.errorString() };
    // Keep the target's permissions when it exists.
    if (target.exists())
        temp.setPermissions(QFile(path).permissions());

    // Progress follows the count actually written, so a short write resumes at the right byte. 2.5
    // MiB goes out as 1 MiB, 1 MiB and 0.5 MiB; empty input skips the loop and yields an empty
    // file.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 size = std::min(chunkSize, bytes.size() - done);
        const qint64 written = hooks.write ? hooks.write(bytes.constData() + done, size)
                                           : temp.write(bytes.constData() + done, size);
        if (hooks.write && written > 0)
            temp.write(bytes.constData() + done, written);
        // Zero counts as a failure too, or the loop would never advance.
        if (written <= 0)
            return { false, hooks.write ? QStringLiteral("Writing failed.") : temp.errorString() };
        done += written;
    }
    // Without the fsync before the rename, a crash could leave the target's name on content that
    // never reached the disk.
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
