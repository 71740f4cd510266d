#pragma once

#include <QByteArray>
#include <QString>

class QLockFile;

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

// Takes lock within timeoutMs. A lock whose process is gone is taken over,
// and so is one without a readable owner once it is older than a moment: a
// process killed between creating the lock file and writing its pid into it
// leaves it empty, and QLockFile would wait for it forever.
bool takeLock(QLockFile& lock, int timeoutMs);

} // namespace atomicfile
} // namespace quizmoor
