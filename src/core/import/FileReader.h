#pragma once

#include <QByteArray>
#include <QString>

namespace quizmoor::fileread {

struct Result {
    QByteArray bytes;
    QString error; // a readable reason when the file could not be read
};

// The whole file, or why it cannot be read in words a user understands
// ("permission denied", "it is a folder", ...), never a library's text.
Result readWhole(const QString& path);

} // namespace quizmoor::fileread
