#pragma once

#include <QString>
#include <QStringList>

namespace quizmoor {

// What the program's arguments ask for. Run opens file (as given, empty
// for none); the others print out or err and end with exitCode.
struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    QString file;
    QString out;
    QString err;
    int exitCode = 0;
};

// arguments start with the program's name, as QCoreApplication::arguments()
// gives them. "-" alone is a file, and so is everything after "--".
CommandLine parseCommandLine(const QStringList& arguments, const QString& version);

} // namespace quizmoor
