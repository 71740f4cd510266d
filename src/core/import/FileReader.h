#pragma once

#include "core/task/TaskProgress.h"

#include <QByteArray>
#include <QString>

namespace quizmoor::fileread {

struct Result {
    QByteArray bytes;
    QString error; // a readable reason when the file could not be read
};

// The whole file, or why it cannot be read in words a user understands
// ("permission denied", "it is a folder", ...), never a library's text.
// progress follows the bytes read; once it is cancelled reading stops and
// what comes back is unfinished.
Result readWhole(const QString& path, const ProgressSpan& progress = {});

} // namespace quizmoor::fileread
