#pragma once

#include "cli/Cli.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quizmoor::test {

// What one run of the command-line tool gave.
struct CliRun {
    int status;
    QByteArray out;
    QString err;
};

inline CliRun runCliCapturing(const QStringList& args)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = runCli(args, out, err);
    return { status, out.data(), QString::fromUtf8(err.data()) };
}

} // namespace quizmoor::test
