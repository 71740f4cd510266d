/*
 * Checks what importing a question bank or an exam file gives back, from raw bytes or from a path.
 * Small banks of good and bad blocks go through the importer, and what it skips is held against a
 * direct run of the tidy step, whose text and source lines feed the block check. Files large
 * enough to loop past a progress stride then compare unwatched, watched and cancelled runs.
 * Writing an exam and the arithmetic of nested progress ranges are tested on their own at the end.
 */
#include "core/import/Importer.h"
#include "core/import/QuestionTextAutoFormatter.h"
#include "core/import/TxtParser.h"
#include "core/model/ExamFile.h"
#include "core/task/TaskProgress.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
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
    // Two digits starting with 9, then a word boundary: 90 to 99 match, 9 and 910 do not. Leading
    // white space is allowed because one bank below indents its headers.
    static const QRegularExpression header(QStringLiteral(R"(^\s*(Q:|QUESTION NO:)\s*9\d\b)"));
    // CRLF stands first in the alternation and so counts as one break. With the lone CR first,
    // each CRLF would count twice and the expected lines would drift.
    const QStringList lines = QString::fromUtf8(raw).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QList<int> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (header.match(lines.at(i)).hasMatch())
            found << int(i + 1);
    }
    return found;
}

// Writes two bytes for each UTF-16 unit, without a byte-order mark; rows that want a mark put it
// in front themselves. Q becomes 51 00 in little-endian order and 00 51 in big-endian.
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

// More questions than one progress stride, and more bytes than one read of a
// large file, so the watched paths loop for real.
QByteArray largeExam()
{
    Exam exam;
    exam.title = QStringLiteral("Large");
    for (int i = 0; i < 3 * progressStride; ++i) {
        Question q(QStringLiteral("single"), QStringLiteral("Q") + QString::number(i));
        q.choices = { Choice { QStringLiteral("A"), QStringLiteral("a"), {}, {} } };
        q.correct = { QStringLiteral("A") };
        exam.questions << q;
    }
    exam.questions.first().imageData = QByteArray(5 << 20, 'A');
    return ExamFile::serialize(exam);
}

// A line break follows the number, so the header line carries no question text and "Pick B" has to
// be taken from the line below it.
QByteArray largeBank(const QByteArray& header)
{
    QByteArray bank;
    for (int i = 1; i <= 3 * progressStride; ++i)
        bank += header + QByteArray::number(i) + "\nPick B\nA. one\nB. two\nAnswer: B\n\n";
    return bank;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot with the same name minus the ending then runs once per row.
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
        // The typed parameters turn a literal such as "x" into a QByteArray before it is streamed.
        // Streamed directly, it would become a QString and not fit the bytes column.
        auto row = [](const char* name, const char* fileName, const QByteArray& bytes, Kind kind,
                       const char* message) {
            QTest::newRow(name) << QString::fromUtf8(fileName) << bytes << kind << QString::fromUtf8(message);
        };
        row("bank, all added", "bank.txt", goodBlock + "\n" + goodBlock, Kind::Questions,
            "Imported bank.txt: 2 questions added, 0 skipped");
        row("bank, some skipped", "bank.txt",
            blockWithoutAnswer + "\n" + goodBlock + "\n" + blockWithoutChoices, Kind::Questions,
            "Imported bank.txt: 1 question added, 2 skipped");
        // A bank with blocks but no usable one counts as failed, yet its message tells how many
        // were skipped. The next row has no block at all, hence no count.
        row("bank, all skipped", "bank.txt", blockWithoutAnswer, Kind::Failed,
            "bank.txt has no questions that can be imported (1 question skipped)");
        row("text without question blocks", "notes.txt", "Shopping: milk, bread\n", Kind::Failed,
            "notes.txt has no questions that can be imported");
        row("empty file", "bank.txt", QByteArray(), Kind::Failed,
            "bank.txt is empty: there is nothing to import");
        row("unsupported type", "bank.doc", "x", Kind::Failed,
            "Unsupported file type. Please select .exam or .txt");
        row("exam", "mine.exam", R"({"title": "T"})", Kind::Exam, "Imported mine.exam");
        // The truncated text has 13 characters, so the end of the file is reported at column 14,
        // one past the last.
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
        // Nothing announces the encoding here, but ASCII text in UTF-16 has a zero in every second
        // byte. The helpful message must not depend on a mark.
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
        // The same bytes go through the tidy step and the check by hand. The source lines let the
        // check report lines of the file instead of lines of the tidied text.
        const std::optional<QuestionTextAutoFormatter::Converted> tidy
            = QuestionTextAutoFormatter::convertTextWithSourceLines(QString::fromUtf8(bytes));
        QVERIFY(tidy.has_value());
        QList<TxtBlockReport> dropped;
        // The check reports usable blocks too, with an empty message; they are left out because
        // the importer lists skipped ones alone.
        for (const TxtBlockReport& report : TxtParser::check(tidy->text, tidy->sourceLines)) {
            if (!report.message.isEmpty())
                dropped << report;
        }
        // Both sizes are settled before the loop below uses positions from one list in the other;
        // with unequal lists, at(i) could run past the end.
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
        // Without this guard, a bank in which the helper finds nothing could pass by comparing
        // empty lists.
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

    // Watching changes nothing read and ends full; a cancel before the end
    // leaves nothing, whether the file is read here or from its path.
    void progressEndsFullAndCancelKeepsNothing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("exam file") << QStringLiteral("large.exam") << largeExam();
        QTest::newRow("QUESTION NO: bank") << QStringLiteral("large.txt") << largeBank("QUESTION NO: ");
        QTest::newRow("Q: bank") << QStringLiteral("large.txt") << largeBank("Q: ");
    }
    void progressEndsFullAndCancelKeepsNothing()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        // Reference for the watched runs. It must have succeeded, or two equal failures would pass
        // for agreement.
        const ImportResult plain = Importer::importFile(fileName, bytes);
        QVERIFY(!plain.failed());
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // Closing flushes the buffer of QFile, so importPath finds the complete file on disk.
        file.close();

        for (const bool fromPath : { false, true }) {
            // Each run gets a fresh TaskProgress: progress does not move back, so a used one could
            // hide a run that never reached the end.
            TaskProgress watched;
            const ImportResult result = fromPath
                ? Importer::importPath(fileName, path, ProgressSpan(&watched))
                : Importer::importFile(fileName, bytes, ProgressSpan(&watched));
            QCOMPARE(result.kind, plain.kind);
            QCOMPARE(result.message, plain.message);
            QCOMPARE(result.exam, plain.exam);
            QCOMPARE(result.questions, plain.questions);
            QCOMPARE(watched.permille(), TaskProgress::scale);

            TaskProgress stopped;
            // Cancelling before the import starts makes the outcome independent of timing, because
            // the request is already there at the first look.
            stopped.cancel();
            const ImportResult cancelled = fromPath
                ? Importer::importPath(fileName, path, ProgressSpan(&stopped))
                : Importer::importFile(fileName, bytes, ProgressSpan(&stopped));
            QVERIFY(cancelled.cancelled());
            QCOMPARE(cancelled.exam, Exam());
            QVERIFY(cancelled.questions.isEmpty());
        }
        QVERIFY(Importer::importPath(fileName, dir.filePath(QStringLiteral("gone.txt")))
                    .message.endsWith(QStringLiteral(" cannot be read: the file does not exist")));
    }

    // A cancelled save writes nothing after the question it stopped at.
    void cancelledWritingStops()
    {
        const std::optional<Exam> exam = ExamFile::read(largeExam());
        QVERIFY(exam);
        TaskProgress stopped;
        stopped.cancel();
        // A cancelled save gives back empty bytes and not the part written so far, so a caller can
        // tell it from a finished exam.
        QVERIFY(ExamFile::serialize(*exam, ProgressSpan(&stopped)).isEmpty());
        TaskProgress watched;
        QCOMPARE(ExamFile::serialize(*exam, ProgressSpan(&watched)), ExamFile::serialize(*exam));
        QCOMPARE(watched.permille(), TaskProgress::scale);
    }

    // Parts of a step share its range; the whole never goes back.
    void spansMapOntoTheWhole()
    {
        TaskProgress progress;
        const ProgressSpan whole(&progress);
        // Starting after 1 of 4 units and 1 unit wide, this part covers 250 to 500 of the whole.
        // Half of it is 250 + 125 = 375.
        const ProgressSpan second = whole.part(1, 1, 4);
        second.report(1, 2);
        QCOMPARE(progress.permille(), 375);
        // A tenth of the whole would be 100, below the 375 already reached, so the value stays.
        whole.report(1, 10);
        QCOMPARE(progress.permille(), 375);
        // The second half of the range from 250 to 500 starts at 375 and finishes at 500.
        second.part(1, 1, 2).finish();
        QCOMPARE(progress.permille(), 500);
        whole.report(qint64(1) << 40, qint64(1) << 41); // no overflow on huge totals
        QCOMPARE(progress.permille(), 500);
        ProgressSpan().report(1, 1); // unwatched: nothing to tell, nothing to crash
        QVERIFY(!ProgressSpan().cancelled());
    }
};

// The class is declared in a .cpp file, so its moc output is included after it. This main sets up
// a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TstImporter)
#include "tst_importer.moc"
