/*
 * Turns the argument list into one CommandLine value and leaves printing, opening and exiting to
 * the caller. Arguments are read left to right, and the first help, version or unknown option
 * decides the result at once. The number of files is checked only when the loop ends without such
 * an option.
 */
#include "host/CommandLine.h"

namespace quizmoor {

namespace {

const QString usage = QStringLiteral("Usage: quizmoor [--help] [--version] [FILE]\n");

CommandLine usageError(const QString& why)
{
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.err = QStringLiteral("quizmoor: ") + why + u'\n' + usage;
    line.exitCode = 2;
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& version)
{
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // After "--" a leading dash loses its meaning, so "-- --help" opens a file called --help.
        if (optionsEnded || argument == u'-' || !argument.startsWith(u'-')) {
            files << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help")) {
            CommandLine line;
            line.action = CommandLine::Action::Help;
            line.out = usage
                + QStringLiteral("Opens FILE (.exam or .txt) as the import page does; a second start "
                                 "hands FILE to the running window.\n");
            return line;
        } else if (argument == QLatin1String("--version")) {
            CommandLine line;
            line.action = CommandLine::Action::Version;
            line.out = QStringLiteral("Quizmoor ") + version + u'\n';
            return line;
        } else {
            return usageError(QStringLiteral("unknown option ") + argument);
        }
    }
    // "a.txt b.txt --help" still shows the help, because this check comes after the loop.
    if (files.size() > 1)
        return usageError(QStringLiteral("only one file can be opened"));
    // The defaults stand here: Run with exit code 0, and an empty file when none was named.
    CommandLine line;
    if (!files.isEmpty())
        line.file = files.first();
    return line;
}

} // namespace quizmoor
