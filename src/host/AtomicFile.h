#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace quizmoor {

// Replaces a file in one step: the bytes go to a temporary file beside it,
// which is flushed to the disk and then renamed over the target. Whatever
// fails or stops the process on the way, the target is the old file or the
// new one, whole; a failure removes the temporary file and reports why.
// Writers of one file take turns through a lock file beside it, and the
// first writer after a crash removes what the crash left. A new file gets
// the user's default permissions, a replaced one keeps its own.
namespace atomicfile {

// Seams for fault injection; empty members use the real operations.
struct Hooks {
    // Writes up to size bytes; returns how many were written or -1.
    std::function<qint64(const char* data, qint64 size)> write;
    // Moves the finished temporary file over the target.
    std::function<bool(const QString& from, const QString& to)> rename;
};

struct Result {
    bool ok = false;
    QString error;
};

Result replace(const QString& path, const QByteArray& bytes, const Hooks& hooks = {});

} // namespace atomicfile
} // namespace quizmoor
