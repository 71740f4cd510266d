/*
 * Runs parseCommandLine over a table of argument lists and compares the action, file, exit code
 * and both output texts. Qt Test calls parses once for each row that parses_data adds, and the
 * row's name identifies a failure. The cases need no window, so the test runs without a GUI
 * application.
 */
#include "host/CommandLine.h"

#include <QTest>

using namespace quizmoor;

// Lets the table store the enum in a QVariant, which the action column and its QFETCH rely on.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

QStringList args(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

class TstCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err"); // its first line

        using A = CommandLine::Action;
        // A null string, which QString compares as equal to an empty one, so these rows don't tell
        // the two apart.
        const QString none;
        QTest::newRow("nothing") << args({}) << A::Run << none << 0 << none << none;
        QTest::newRow("a file") << args({ "a.exam" }) << A::Run << "a.exam" << 0 << none << none;
        QTest::newRow("dash alone is a file") << args({ "-" }) << A::Run << "-" << 0 << none << none;
        // The separator itself is dropped and what follows is taken literally, so "--help" ends up
        // as the file.
        QTest::newRow("after -- options are files")
            << args({ "--", "--help" }) << A::Run << "--help" << 0 << none << none;
        QTest::newRow("-- alone") << args({ "--" }) << A::Run << none << 0 << none << none;
        QTest::newRow("version") << args({ "--version" }) << A::Version << none << 0 << "Quizmoor 9.8.7\n"
                                 << none;
        QTest::newRow("help with a file")
            << args({ "a.txt", "--help" }) << A::Help << none << 0 << "help" << none;
        QTest::newRow("unknown long option") << args({ "--open", "a.txt" }) << A::UsageError << none << 2
                                             << none << "quizmoor: unknown option --open";
        QTest::newRow("unknown short option")
            << args({ "-h" }) << A::UsageError << none << 2 << none << "quizmoor: unknown option -h";
        QTest::newRow("two files") << args({ "a.exam", "b.txt" }) << A::UsageError << none << 2 << none
                                   << "quizmoor: only one file can be opened";
        // The separator doesn't count as a file, but "-b.txt" after it does, which makes two.
        QTest::newRow("two files, one after --")
            << args({ "a.exam", "--", "-b.txt" }) << A::UsageError << none << 2 << none
            << "quizmoor: only one file can be opened";
    }
    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        const QString usage = QStringLiteral("Usage: quizmoor [--help] [--version] [FILE]\n");
        // The parser expects the program's path as the first argument, so it is put before the
        // row's own. The version passed here is the one the "version" row expects back.
        const CommandLine line
            = parseCommandLine(args({ "/usr/bin/quizmoor" }) + arguments, QStringLiteral("9.8.7"));
        QCOMPARE(line.action, action);
        QCOMPARE(line.file, file);
        QCOMPARE(line.exitCode, exitCode);
        // "help" in the table is a marker, not the expected text: only the start is checked, so
        // the rest of the help can change freely.
        if (out == QLatin1String("help")) {
            // Help goes to standard output and starts with the usage line.
            QVERIFY2(line.out.startsWith(usage), qPrintable(line.out));
            QVERIFY(line.err.isEmpty());
        } else {
            QCOMPARE(line.out, out);
        }
        // The table holds only the first line of an error. For "-h" the whole text must be
        // "quizmoor: unknown option -h", a newline and the usage line, with nothing after it.
        if (err.isEmpty())
            QCOMPARE(line.err, QString());
        else
            QCOMPARE(line.err, err + u'\n' + usage);
    }
};

QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
