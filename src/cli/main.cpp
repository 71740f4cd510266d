#include "cli/Cli.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The application's names, so the standard paths lead to its data.
    QCoreApplication::setOrganizationName(QStringLiteral("Quizmoor"));
    QCoreApplication::setApplicationName(QStringLiteral("Quizmoor"));
    // The command reports every failure itself on stderr; the library's log
    // would say it twice. QT_LOGGING_RULES still turns it on.
    QLoggingCategory::setFilterRules(QStringLiteral("quizmoor.*=false"));
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly))
        return 2;
    const int status = quizmoor::runCli(QCoreApplication::arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
