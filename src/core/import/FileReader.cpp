#include "core/import/FileReader.h"

#include "core/Logging.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quizmoor::fileread {

namespace {

// QFile reports every failure to open as OpenError; the file's state says which.
QString reasonFor(const QFile& file)
{
    const QFileInfo info(file.fileName());
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        if (!info.exists())
            return QStringLiteral("the file does not exist");
        if (info.isDir())
            return QStringLiteral("it is a folder");
        if (!info.isReadable())
            return QStringLiteral("permission denied");
        return QStringLiteral("the file cannot be opened");
    case QFileDevice::ResourceError:
        return QStringLiteral("not enough memory or system resources");
    case QFileDevice::ReadError:
    case QFileDevice::FatalError:
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError:
        return QStringLiteral("the device reported a read error");
    default:
        return QStringLiteral("an unexpected error occurred");
    }
}

Result failed(const QFile& file)
{
    qCWarning(lcCore) << "cannot read" << file.fileName() << ":" << file.errorString();
    return { {}, reasonFor(file) };
}

} // namespace

// Large enough to read at the disk's speed, small enough to answer a cancel.
constexpr qint64 chunkSize = 4 << 20;

Result readWhole(const QString& path, const ProgressSpan& progress)
{
    // Opening a folder succeeds on some systems; reading it then fails.
    if (QFileInfo(path).isDir())
        return { {}, QStringLiteral("it is a folder") };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file);
    const qint64 size = file.size();
    // A file whose size is not known ahead (a pipe, a special file) is read
    // in one go.
    if (size <= chunkSize || file.isSequential()) {
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return failed(file);
        progress.finish();
        return { std::move(bytes), {} };
    }
    // Read in place, a chunk at a time; a file that shrinks meanwhile ends
    // early, one that grows is read up to the size it had.
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        if (progress.cancelled())
            return {};
        progress.report(done, size);
        const qint64 got = file.read(bytes.data() + done, std::min(chunkSize, size - done));
        if (got < 0 || file.error() != QFileDevice::NoError)
            return failed(file);
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    progress.finish();
    return { std::move(bytes), {} };
}

} // namespace quizmoor::fileread
