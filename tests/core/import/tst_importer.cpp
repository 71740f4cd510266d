#include "core/import/Importer.h"
#include "core/import/QuestionTextAutoFormatter.h"
#include "core/import/TxtParser.h"

#include <QRegularExpression>
#include <QTest>

using namespace quizmoor;

namespace {

using Kind = ImportResult::Kind;

const QByteArray goodBlock = "Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n";
const QByteArray blockWithoutAnswer = "Q: 2 Pick\nA. one\nB. two\n";
const QByteArray blockWithoutChoices = "Q: 3 Pick\nAnswer: A\n";

// The lines of raw, counted as an editor counts them, that open a block the
// import must skip: by the convention of the banks below, those numbered 90
// and up.
QList<int> linesOfBadBlocks(const QByteArray& raw)
{
    static const QRegularExpression header(QStringLiteral(R"(^\s*(Q:|QUESTION NO:)\s*9\d\b)"));
    const QStringList lines = QString::fromUtf8(raw).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QList<int> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (header.match(lines.at(i)).hasMatch())
            found << int(i + 1);
    }
    return found;
}

QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

} // namespace

class TstImporter : public QObject {
    Q_OBJECT

private slots:
    // What the user is told after reading a file, success or failure.
    void messagesNameTheFileAndTellTheTruth_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        auto row = [](const char* name, const char* fileName, const QByteArray& bytes, Kind kind,
                       const char* message) {
            QTest::newRow(name) << QString::fromUtf8(fileName) << bytes << kind << QString::fromUtf8(message);
        };
        row("bank, all added", "bank.txt", goodBlock + "\n" + goodBlock, Kind::Questions,
            "Imported bank.txt: 2 questions added, 0 skipped");
        row("bank, some skipped", "bank.txt",
            blockWithoutAnswer + "\n" + goodBlock + "\n" + blockWithoutChoices, Kind::Questions,
            "Imported bank.txt: 1 question added, 2 skipped");
        row("bank, all skipped", "bank.txt", blockWithoutAnswer, Kind::Failed,
            "bank.txt has no questions that can be imported (1 question skipped)");
        row("text without question blocks", "notes.txt", "Shopping: milk, bread\n", Kind::Failed,
            "notes.txt has no questions that can be imported");
        row("empty file", "bank.txt", QByteArray(), Kind::Failed,
            "bank.txt is empty: there is nothing to import");
        row("unsupported type", "bank.doc", "x", Kind::Failed,
            "Unsupported file type. Please select .exam or .txt");
        row("exam", "mine.exam", R"({"title": "T"})", Kind::Exam, "Imported mine.exam");
        row("exam, truncated", "mine.exam", R"({"title": "T")", Kind::Failed,
            "mine.exam is not a valid exam file: expected ',' or '}', found the end of the file at line 1, "
            "column 14");
        row("exam, wrong shape", "mine.exam", R"({"questions": {}})", Kind::Failed,
            "mine.exam is not a valid exam file: questions must be an array");
        row("exam, UTF-16 little-endian with mark", "mine.exam",
            "\xFF\xFE" + utf16(QStringLiteral("{\"title\": \"T\"}"), false), Kind::Failed,
            "mine.exam is UTF-16 text; save it as UTF-8");
        row("exam, UTF-16 big-endian with mark", "mine.exam",
            "\xFE\xFF" + utf16(QStringLiteral("{\"title\": \"T\"}"), true), Kind::Failed,
            "mine.exam is UTF-16 text; save it as UTF-8");
        row("bank, UTF-16 without mark", "bank.txt", utf16(QString::fromUtf8(goodBlock), false), Kind::Failed,
            "bank.txt is UTF-16 text; save it as UTF-8");
        row("one byte", "bank.txt", "Q", Kind::Failed, "bank.txt has no questions that can be imported");
    }
    void messagesNameTheFileAndTellTheTruth()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        const ImportResult result = Importer::importFile(fileName, bytes);
        QCOMPARE(result.message, message);
        QCOMPARE(result.kind, kind);
    }

    // The skipped blocks are those the bank check reports, with the same
    // lines and reasons; a failure that skipped blocks still lists them.
    void skippedBlocksMatchTheBankCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("skipped");
        QTest::newRow("some skipped")
            << blockWithoutAnswer + "\n" + goodBlock + "\n" + blockWithoutChoices << 2;
        QTest::newRow("all skipped") << blockWithoutAnswer + "\n" + blockWithoutChoices << 2;
        QTest::newRow("none skipped") << goodBlock << 0;
    }
    void skippedBlocksMatchTheBankCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, skipped);
        const ImportResult result = Importer::importFile(QStringLiteral("bank.txt"), bytes);
        const std::optional<QuestionTextAutoFormatter::Converted> tidy
            = QuestionTextAutoFormatter::convertTextWithSourceLines(QString::fromUtf8(bytes));
        QVERIFY(tidy.has_value());
        QList<TxtBlockReport> dropped;
        for (const TxtBlockReport& report : TxtParser::check(tidy->text, tidy->sourceLines)) {
            if (!report.message.isEmpty())
                dropped << report;
        }
        QCOMPARE(result.skipped.size(), skipped);
        QCOMPARE(dropped.size(), skipped);
        if (skipped > 0)
            QCOMPARE(result.skipped.first().text, QStringLiteral("Pick"));
        for (qsizetype i = 0; i < dropped.size(); ++i) {
            QCOMPARE(result.skipped.at(i).number, dropped.at(i).number);
            QCOMPARE(result.skipped.at(i).line, dropped.at(i).line);
            QCOMPARE(result.skipped.at(i).message, dropped.at(i).message);
            QCOMPARE(result.skipped.at(i).text, dropped.at(i).text);
        }
    }

    // The tidy step drops, joins and splits lines before the parser sees the
    // bank; a skipped block must still be named by the line of the file that
    // opens it, in the import report and in the bank check alike.
    void skippedBlocksNameLinesOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("raw");
        const QByteArray good = "Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n";
        QTest::newRow("blank lines, at the start and between blocks") << "\n\n  \n" + good
                + "\n\n\n\t\n\nQ: 91 No answer\nA. one\nB. two\n\n\n\nQ: 92 No choices\nAnswer: A\n";
        QTest::newRow("CRLF and lone CR") << QByteArray(good).replace("\n", "\r\n")
                + "\r\n\r\nQ: 91 No answer\rA. one\r\rQ: 92 x\r\nAnswer: A\r\n";
        QTest::newRow("trailing spaces and a byte-order mark")
            << "\xEF\xBB\xBF" + good + "   \n \t \nQ: 91 No answer   \nA. one  \n";
        QTest::newRow("explanation dropped before a bad block")
            << good + "Explanation: because\nit is\n\nthe second\n\nQ: 91 No answer\nA. one\n";
        QTest::newRow("explanation after the answer on its line")
            << QByteArray("Q: 1 Pick\nA. one\nB. two\nAnswer: A Explanation: one\nand more\nstill more\nQ: "
                          "91 No answer\nA. one\n");
        QTest::newRow("solution-only block dropped before a bad block")
            << "Q: 1 Work it out\nA. x\nAnswer: See explanation\nExplanation: long\nwork\n\n" + good
                + "\nQ: 91 No answer\nA. one\n";
        QTest::newRow("choices and answer joined on one line") << QByteArray(
            "Q: 1 Pick A. one B. two Answer: B\n\nQ: 91 Pick A. one B. two\nQ: 92 No choices Answer: A\n");
        QTest::newRow("indented numbered headers")
            << good + "\n    Q: 91 No answer\nA. one\n  \n \n\t Q: 92 No choices\nAnswer: A\n";
        QTest::newRow("QUESTION NO blocks rebuilt")
            << QByteArray("Practice set\n\nQUESTION NO: 1\nPick B\nA. one\nB. two\nAnswer: B\n"
                          "Explanation: two\n\n\nQUESTION NO: 92\n\nNo answer\nover two lines\nA. one\n"
                          "QUESTION NO: 93\nAnswer: A\n");
    }
    void skippedBlocksNameLinesOfTheFile()
    {
        QFETCH(QByteArray, raw);
        const QList<int> expected = linesOfBadBlocks(raw);
        QVERIFY(!expected.isEmpty());

        const ImportResult result = Importer::importFile(QStringLiteral("bank.txt"), raw);
        QList<int> imported;
        for (const TxtBlockReport& report : result.skipped)
            imported << report.line;
        QCOMPARE(imported, expected);

        const std::optional<QuestionTextAutoFormatter::Converted> tidy
            = QuestionTextAutoFormatter::convertTextWithSourceLines(QString::fromUtf8(raw));
        QVERIFY(tidy.has_value());
        QList<int> checked;
        for (const TxtBlockReport& report : TxtParser::check(tidy->text, tidy->sourceLines)) {
            if (!report.message.isEmpty())
                checked << report.line;
        }
        QCOMPARE(checked, expected);
    }
};

QTEST_GUILESS_MAIN(TstImporter)
#include "tst_importer.moc"
