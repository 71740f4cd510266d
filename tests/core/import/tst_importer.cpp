#include "core/import/Importer.h"
#include "core/import/QuestionTextAutoFormatter.h"
#include "core/import/TxtParser.h"

#include <QTest>

using namespace quizmoor;

namespace {

using Kind = ImportResult::Kind;

const QByteArray goodBlock = "Q: 1 Pick B\nA. one\nB. two\nAnswer: B\n";
const QByteArray blockWithoutAnswer = "Q: 2 Pick\nA. one\nB. two\n";
const QByteArray blockWithoutChoices = "Q: 3 Pick\nAnswer: A\n";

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
        const std::optional<QString> tidy = QuestionTextAutoFormatter::convertText(QString::fromUtf8(bytes));
        QVERIFY(tidy.has_value());
        QList<TxtBlockReport> dropped;
        for (const TxtBlockReport& report : TxtParser::check(*tidy)) {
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
};

QTEST_GUILESS_MAIN(TstImporter)
#include "tst_importer.moc"
