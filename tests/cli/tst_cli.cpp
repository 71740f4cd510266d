#include "CliRun.h"
#include "cli/Cli.h"
#include "core/model/ExamFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace quizmoor;

namespace {

using Run = test::CliRun;

Run run(const QStringList& args)
{
    return test::runCliCapturing(args);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Two results as the application stores them, newest first: one with the
// candidate, the time taken and a choice and a drag-and-drop entry, one
// older without them and with a plain line.
const QByteArray storedResults
    = R"([{"username":"ann","candidate":"Zo\u00eb","exam_title":"Net, 1","score":1,)"
      R"("total":2,"percent":50,"passed":false,"timestamp":"2024-03-05 14:07:09","details":)"
      R"("{\"number\":1,\"type\":\"single\",\"status\":\"correct\",\"question\":\"Q \\\"1\\\"\",)"
      R"(\"selected\":[\"B\"],\"correct\":[\"B\"],\"choices\":[],\"explanation\":\"\"}\n)"
      R"({\"number\":2,\"type\":\"dragdrop\",\"status\":\"wrong\",\"question\":\"Q2\",\"selectedMap\":{},)"
      R"(\"correctMap\":{\"S1\":\"T1\",\"S2\":\"T2\"},\"explanation\":\"\"}","duration_seconds":42},)"
      R"({"username":"bob","exam_title":"Old","score":0,"total":1,"percent":0,"passed":false,)"
      R"("timestamp":"2023-01-01 08:00:00","details":"Q1 wrong"}])";

const QByteArray attemptsOfStore = "timestamp,candidate,username,exam_title,score,total,percent,passed,"
                                   "duration_seconds\r\n"
                                   "2024-03-05 14:07:09,Zo\xC3\xAB,ann,\"Net, 1\",1,2,50,false,42\r\n"
                                   "2023-01-01 08:00:00,,bob,Old,0,1,0,false,\r\n";

const QByteArray answersOfStore
    = "timestamp,candidate,exam_title,number,type,status,question,selected,correct\r\n"
      "2024-03-05 14:07:09,Zo\xC3\xAB,\"Net, 1\",1,single,correct,\"Q \"\"1\"\"\",B,B\r\n"
      "2024-03-05 14:07:09,Zo\xC3\xAB,\"Net, 1\",2,dragdrop,wrong,Q2,,S1=T1;S2=T2\r\n"
      "2023-01-01 08:00:00,,Old,,,unreadable,,,\r\n";

const QByteArray emptyAttempts
    = "timestamp,candidate,username,exam_title,score,total,percent,passed,duration_seconds\r\n";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstCli : public QObject {
    Q_OBJECT

private slots:
    void helpExplainsUsage()
    {
        const Run r = run({ QStringLiteral("--help") });
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("quizmoor-cli import FILE..."));
        QCOMPARE(run({}).status, 1);
        QCOMPARE(run({ QStringLiteral("frobnicate") }).status, 1);
    }

    void importRoundTripsAnExam()
    {
        QTemporaryDir dir;
        Exam exam;
        exam.title = QStringLiteral("Round trip");
        exam.questions << Question(QStringLiteral("truefalse"), QStringLiteral("Sky is blue"));
        exam.questions.last().correct = { QStringLiteral("A") };
        exam.questions.last().qnum = 1;
        const QByteArray bytes = ExamFile::serialize(exam);
        const QString in = writeFile(dir, QStringLiteral("in.exam"), bytes);

        const Run toStdout = run({ QStringLiteral("import"), in });
        QCOMPARE(toStdout.status, 0);
        QCOMPARE(toStdout.out, bytes);

        const QString out = dir.filePath(QStringLiteral("out.exam"));
        const Run toFile = run({ QStringLiteral("import"), in, QStringLiteral("-o"), out });
        QCOMPARE(toFile.status, 0);
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bytes);
    }

    void importAppendsBanksToATitledExam()
    {
        QTemporaryDir dir;
        const QString bank
            = writeFile(dir, QStringLiteral("bank.txt"), "Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n");
        const Run r = run(
            { QStringLiteral("import"), QStringLiteral("--title"), QStringLiteral("Banked"), bank, bank });
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QStringLiteral("Imported bank.txt: 1 question added, 0 skipped\n").repeated(2));
        const std::optional<Exam> exam = ExamFile::read(r.out);
        QVERIFY(exam.has_value());
        QCOMPARE(exam->title, QStringLiteral("Banked"));
        QCOMPARE(exam->questions.size(), 2);
        QCOMPARE(exam->questions.at(1).qnum.value_or(0), 2);
    }

    // check names the same reasons and lines as the application's import report.
    void checkListsEveryBlock_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("one kept, one dropped")
            << QByteArray("Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n\nQ: 2 Pick\nA. one\n") << 0
            << QByteArray("1\tline 1\tok\n2\tline 6\tSingle must have one correct answer\n"
                          "1 questions accepted, 1 dropped\n")
            << QString();
        QTest::newRow("lines of the file, not of the tidy bank")
            << QByteArray(
                   "\r\n\r\nQ: 1 Pick B\r\nA. one\r\nB. two\r\nAnswer: B\r\nExplanation: two\r\n\r\n\r\n"
                   "\r\nQ: 2 Pick\r\nA. one\r\n")
            << 0
            << QByteArray("1\tline 3\tok\n2\tline 11\tSingle must have one correct answer\n"
                          "1 questions accepted, 1 dropped\n")
            << QString();
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEQ\0:\0", 6) << 1 << QByteArray()
                                << QStringLiteral("bank.txt is UTF-16 text; save it as UTF-8\n");
    }
    void checkListsEveryBlock()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const Run r = run({ QStringLiteral("check"), writeFile(dir, QStringLiteral("bank.txt"), bytes) });
        QCOMPARE(r.status, status);
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
    }

    void importFailuresWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("unsupported") << QStringLiteral("notes.doc") << QByteArray("x")
                                     << QStringLiteral("Unsupported file type. Please select .exam or .txt");
        QTest::newRow("empty") << QStringLiteral("bank.txt") << QByteArray()
                               << QStringLiteral("bank.txt is empty: there is nothing to import");
        QTest::newRow("bad JSON") << QStringLiteral("x.exam") << QByteArray("{")
                                  << QStringLiteral("x.exam is not a valid exam file: ");
        QTest::newRow("bank without a valid question")
            << QStringLiteral("bank.txt") << QByteArray("Q: 1 Pick\nA. one\n")
            << QStringLiteral("bank.txt has no questions that can be imported (1 question skipped)");
    }
    void importFailuresWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.exam"));
        const Run r
            = run({ QStringLiteral("import"), writeFile(dir, name, bytes), QStringLiteral("-o"), out });
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));

        const Run missing = run({ QStringLiteral("import"), dir.filePath(QStringLiteral("gone.exam")) });
        QCOMPARE(missing.status, 1);
        QCOMPARE(missing.err, QStringLiteral("gone.exam cannot be read: the file does not exist\n"));
        QVERIFY(missing.out.isEmpty());
    }

    void resultsExportWritesTheStore_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("attempts") << QStringList() << attemptsOfStore;
        QTest::newRow("answers") << QStringList { QStringLiteral("--answers") } << answersOfStore;
    }
    void resultsExportWritesTheStore()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString store = writeFile(dir, QStringLiteral("results.value"), storedResults);
        const QStringList args = QStringList {
            QStringLiteral("results"), QStringLiteral("export"), QStringLiteral("--store"), store
        } + options;

        const Run toStdout = run(args);
        QCOMPARE(toStdout.status, 0);
        QCOMPARE(toStdout.err, QString());
        QCOMPARE(toStdout.out, expected);

        const QString out = dir.filePath(QStringLiteral("out.csv"));
        const Run toFile = run(args + QStringList { QStringLiteral("-o"), out });
        QCOMPARE(toFile.status, 0);
        QVERIFY(toFile.out.isEmpty());
        QCOMPARE(readFile(out), expected);
    }

    // Without --store, the file the application keeps its results in; none
    // yet means no results.
    void resultsExportReadsTheApplicationsStore()
    {
#ifndef Q_OS_LINUX
        QSKIP("the data folder is moved through XDG_DATA_HOME");
#endif
        QTemporaryDir dir;
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        const QString oldOrganisation = QCoreApplication::organizationName();
        const QString oldName = QCoreApplication::applicationName();
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("Quizmoor"));
        QCoreApplication::setApplicationName(QStringLiteral("Quizmoor"));
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", oldDataHome);
            QCoreApplication::setOrganizationName(oldOrganisation);
            QCoreApplication::setApplicationName(oldName);
        });

        const Run none = run({ QStringLiteral("results"), QStringLiteral("export") });
        QCOMPARE(none.status, 0);
        QCOMPARE(none.out, emptyAttempts);

        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Quizmoor/Quizmoor/preferences")));
        writeFile(dir, QStringLiteral("Quizmoor/Quizmoor/preferences/results.value"), storedResults);
        const Run stored = run({ QStringLiteral("results"), QStringLiteral("export") });
        QCOMPARE(stored.status, 0);
        QCOMPARE(stored.out, attemptsOfStore);
    }

    // A store that cannot be read exits with 1 and says why; a command line
    // that makes no sense exits with 2 and shows the usage. Neither writes.
    void resultsExportFailures_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("store"); // null: no file
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // STORE stands for the store's path
        const QStringList storeOption { QStringLiteral("--store"), QStringLiteral("STORE") };
        QTest::newRow("missing") << storeOption << QByteArray() << 1
                                 << QStringLiteral(
                                        "The results store STORE cannot be read: the file does not exist\n");
        QTest::newRow("not JSON")
            << storeOption << QByteArray("[{") << 1
            << QStringLiteral("The results store STORE cannot be read: it is not a list of results\n");
        QTest::newRow("not a list") << storeOption << QByteArray("{}") << 1
                                    << QStringLiteral(
                                           "The results store STORE cannot be read: it is not a list "
                                           "of results\n");
        QTest::newRow("not UTF-8") << storeOption << QByteArray("[\"\xFF\"]") << 1
                                   << QStringLiteral(
                                          "The results store STORE cannot be read: it is not UTF-8 text\n");
        QTest::newRow("unknown option")
            << storeOption + QStringList { QStringLiteral("--pdf") } << storedResults << 2
            << QStringLiteral("Unknown option: --pdf\n\nUsage:");
        QTest::newRow("stray argument") << QStringList { QStringLiteral("STORE") } << storedResults << 2
                                        << QStringLiteral("Unknown option: STORE\n\nUsage:");
        QTest::newRow("no store named") << QStringList { QStringLiteral("--store") } << storedResults << 2
                                        << QStringLiteral("--store needs a value\n\nUsage:");
        QTest::newRow("store and database")
            << storeOption + QStringList { QStringLiteral("--database") } << storedResults << 2
            << QStringLiteral("--store and --database exclude each other\n\nUsage:");
        QTest::newRow("preferences without database")
            << QStringList { QStringLiteral("--preferences"), QStringLiteral("STORE") } << storedResults << 2
            << QStringLiteral("--preferences goes with --database\n\nUsage:");
    }
    void resultsExportFailures()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, store);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.value"));
        if (!store.isNull())
            writeFile(dir, QStringLiteral("results.value"), store);
        options.replaceInStrings(QStringLiteral("STORE"), path);
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        const Run r = run(
            QStringList { QStringLiteral("results"), QStringLiteral("export"), QStringLiteral("-o"), out }
            + options);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.startsWith(message.replace(QStringLiteral("STORE"), path)), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }

    void resultsNeedsExport()
    {
        for (const QStringList& args : { QStringList { QStringLiteral("results") },
                 QStringList { QStringLiteral("results"), QStringLiteral("import") } }) {
            const Run r = run(args);
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.contains(QStringLiteral("quizmoor-cli results export")), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
