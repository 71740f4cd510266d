#include "cli/Cli.h"
#include "core/model/ExamFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quizmoor;

namespace {

struct Run {
    int status;
    QByteArray out;
    QString err;
};

Run run(const QStringList& args)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = runCli(args, out, err);
    return { status, out.data(), QString::fromUtf8(err.data()) };
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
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
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
