/*
 * Checks the printable report of one result at three levels: the list of styled paragraphs, the
 * suggested file name and the finished PDF. Paragraphs are flattened to short strings so that a
 * whole report can be compared as one string list. The PDF is examined as raw bytes for its title,
 * text mapping, page size and page count, since its exact bytes are not fixed here. The stored
 * details hold one JSON entry per line, and lines that don't parse are still expected in the
 * report.
 */
#include "core/session/ResultReport.h"

#include <QRegularExpression>
#include <QTest>

using namespace quizmoor;

namespace {

using Style = ReportParagraph::Style;
using Tone = ReportParagraph::Tone;

// "<style><tone> text": T/H/S/B for the style, =/+/- for plain, correct, wrong.
QStringList described(const QList<ReportParagraph>& paragraphs)
{
    QStringList out;
    for (const ReportParagraph& p : paragraphs) {
        // Styles other than title, heading and strong fall through to B, and tones other than
        // correct and wrong to the equals sign below, so a new enum value would appear as plain
        // body text.
        const char style = p.style == Style::Title ? 'T'
            : p.style == Style::Heading            ? 'H'
            : p.style == Style::Strong             ? 'S'
                                                   : 'B';
        const char tone = p.tone == Tone::Correct ? '+' : p.tone == Tone::Wrong ? '-' : '=';
        out << QString(QLatin1Char(style)) + QLatin1Char(tone) + u' ' + p.text;
    }
    return out;
}

// Leaves the candidate, the pass mark and the duration at their defaults. The tests rely on that:
// the shared header expects FAIL, no candidate line and no time line.
ResultRecord attempt(const QString& details)
{
    ResultRecord r;
    r.username = QStringLiteral("ann");
    r.examTitle = QStringLiteral("Networks Ω");
    r.score = 1;
    r.total = 2;
    r.percent = 50;
    r.timestamp = QStringLiteral("2024-03-05 14:07:09");
    r.details = details;
    return r;
}

// The opening paragraphs for an unchanged attempt(). A time line, when a duration is set, comes
// after these and before the questions.
const QStringList header { QStringLiteral("T= Networks Ω"), QStringLiteral("B= Account: ann"),
    QStringLiteral("B= Date: 2024-03-05 14:07:09"), QStringLiteral("B= Score: 1/2 (50%)"),
    QStringLiteral("B- Result: FAIL") };

// The count of pages the document says it has.
int pageCount(const QByteArray& pdf)
{
    // Matches the page tree node, where the count directly follows the list of child pages.
    // Latin-1 maps each byte to one character, so binary data in the PDF cannot upset the
    // conversion.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("/Type /Pages\\s*/Kids\\s*\\[[^\\]]*\\]\\s*/Count (\\d+)"))
              .match(QString::fromLatin1(pdf));
    // A document without a match gives -1, which fails both page checks instead of passing as zero
    // pages.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TstResultReport : public QObject {
    Q_OBJECT

private slots:
    void reportSaysWhatWasAnswered_data()
    {
        QTest::addColumn<ResultRecord>("record");
        QTest::addColumn<QStringList>("paragraphs");

        // The raw strings keep \n in the explanation as a JSON escape, which becomes a line break
        // inside one paragraph. The plain "\n" between them is a real line break and separates the
        // two entries. Label "a" must match the selected "A", markup in the explanation must
        // appear as literal text, and the empty explanation of question 2 gives no paragraph.
        ResultRecord full = attempt(QStringLiteral(
            R"({"number":1,"type":"multiple","status":"wrong","question":"Pick two","selected":["A"],)"
            R"("correct":["B","C"],"choices":[{"label":"a","text":"Hub"},{"label":"B","text":"Switch"},)"
            R"({"label":"C","text":"Router"}],"explanation":"<b>Layer</b> 2\nand 3"})"
            "\n"
            R"({"number":2,"type":"dragdrop","status":"Correct","question":"Place","selectedMap":{"S1":"T1","S2":"T1"},)"
            R"("correctMap":{"S1":"T1","S2":"T1"},"explanation":""})"));
        full.candidate = QStringLiteral("Zoë");
        full.passed = true;
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds; minutes get a leading zero once there
        // is an hour part.
        full.durationSeconds = 3725;
        QTest::newRow("choice and mapping")
            << full
            << QStringList { QStringLiteral("T= Networks Ω"), QStringLiteral("B= Candidate: Zoë"),
                   QStringLiteral("B= Account: ann"), QStringLiteral("B= Date: 2024-03-05 14:07:09"),
                   QStringLiteral("B= Score: 1/2 (50%)"), QStringLiteral("B+ Result: PASS"),
                   QStringLiteral("B= Time taken: 1:02:05"), QStringLiteral("H- Question 1 - Wrong"),
                   QStringLiteral("S= Pick two"), QStringLiteral("B- Your answer: A. Hub"),
                   QStringLiteral("B+ Correct answer: B. Switch; C. Router"),
                   QStringLiteral("B= Explanation: <b>Layer</b> 2\nand 3"),
                   QStringLiteral("H+ Question 2 - Correct"), QStringLiteral("S= Place"),
                   QStringLiteral("B+ Your answer: S1 → T1, S2 → T1"),
                   QStringLiteral("B+ Correct answer: S1 → T1, S2 → T1") };

        // An empty mapping and an empty selection both read "no answer", while an empty list of
        // correct labels reads "none". The empty question text of entry 2 produces no paragraph at
        // all.
        ResultRecord unanswered = attempt(QStringLiteral(
            R"({"number":1,"type":"dragdrop","status":"wrong","question":"Place","selectedMap":{},"correctMap":{"S1":"T1"}})"
            "\n"
            R"({"number":2,"type":"single","status":"wrong","question":"","selected":[],"correct":[]})"));
        // Below one hour the hour part is left out, so 65 seconds read 1:05.
        unanswered.durationSeconds = 65;
        QTest::newRow("nothing given") << unanswered
                                       << header
                + QStringList { QStringLiteral("B= Time taken: 1:05"),
                      QStringLiteral("H- Question 1 - Wrong"), QStringLiteral("S= Place"),
                      QStringLiteral("B- Your answer: no answer"),
                      QStringLiteral("B+ Correct answer: S1 → T1"), QStringLiteral("H- Question 2 - Wrong"),
                      QStringLiteral("B- Your answer: no answer"),
                      QStringLiteral("B+ Correct answer: none") };

        // Lines that are not JSON are shown as they stand, including "{oops", which only starts
        // like an object. The blank line between them is dropped.
        QTest::newRow("older plain lines")
            << attempt(QStringLiteral("Q1: correct\n\n{oops"))
            << header + QStringList { QStringLiteral("B= Q1: correct"), QStringLiteral("B= {oops") };
        QTest::newRow("no detail") << attempt(QString())
                                   << header
                + QStringList { QStringLiteral("B= No question detail saved for this result.") };
    }
    void reportSaysWhatWasAnswered()
    {
        QFETCH(ResultRecord, record);
        QFETCH(QStringList, paragraphs);
        QCOMPARE(described(resultReport(record)), paragraphs);
    }

    void fileNameNamesExamAndTime_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("name");
        // The colon and the blank in the title each become an underscore, hence two in a row. In
        // the time the blank becomes an underscore but the colons vanish, giving 140709.
        QTest::newRow("usual") << QStringLiteral("CCNA: Day 1") << QStringLiteral("2024-03-05 14:07:09")
                               << QStringLiteral("CCNA__Day_1-2024-03-05_140709.pdf");
        QTest::newRow("no title, no time") << QString() << QString() << QStringLiteral("Untitled_Exam.pdf");
        // The .exam ending is removed from the title. Of the stored time only the blank survives,
        // as an underscore: dots, slash, letter and the non-ASCII digit are dropped, so no path
        // part can enter the name.
        QTest::newRow("odd stored time")
            << QStringLiteral("Net.exam") << QStringLiteral("../٣ x") << QStringLiteral("Net-_.pdf");
    }
    void fileNameNamesExamAndTime()
    {
        QFETCH(QString, title);
        QFETCH(QString, timestamp);
        QFETCH(QString, name);
        ResultRecord r;
        r.examTitle = title;
        r.timestamp = timestamp;
        QCOMPARE(resultReportFileName(r), name);
    }

    // Text, not pictures of it, on A4 pages; a long attempt goes on over
    // as many pages as it needs.
    void pdfIsSelectableTextOnA4()
    {
        QString details;
        // Each entry adds five paragraphs, so 120 of them make 600, well beyond five pages. A
        // single arg() call fills both %1 markers.
        for (int i = 1; i <= 120; ++i) {
            details += QStringLiteral(
                           R"({"number":%1,"type":"single","status":"wrong","question":"Question text %1",)"
                           R"("selected":["A"],"correct":["B"],"choices":[{"label":"A","text":"a"},)"
                           R"({"label":"B","text":"b"}],"explanation":"Because"})")
                           .arg(i)
                + u'\n';
        }
        const QByteArray shortPdf = resultReportPdf(attempt(QString()));
        const QByteArray longPdf = resultReportPdf(attempt(details));
        for (const QByteArray& pdf : { shortPdf, longPdf }) {
            // The start and end markers show that the document was written to its end; trimming
            // allows for a line break after the last one.
            QVERIFY(pdf.startsWith("%PDF-"));
            QVERIFY(pdf.trimmed().endsWith("%%EOF"));
            // The document's title, in the UTF-16 the format keeps it in.
            QByteArray title("\xFE\xFF", 2);
            // Appends the high byte before the low byte, matching the FE FF mark: Ω, U+03A9,
            // becomes 03 A9. Latin letters bring zero bytes, which a QByteArray search handles
            // because it goes by length.
            for (QChar c : QStringLiteral("Networks Ω"))
                title += char(c.unicode() >> 8), title += char(c.unicode() & 0xFF);
            QVERIFY(pdf.contains(title));
            QVERIFY(pdf.contains("/ToUnicode")); // text maps back to characters
            QVERIFY(!pdf.contains("/Subtype /Image"));
            // A4 is 210 by 297 mm, about 595.28 by 841.89 points, so the pattern allows a fraction
            // after the rounded whole numbers.
            QVERIFY(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 595(\\.\\d+)? 842(\\.\\d+)?\\]"))
                        .match(QString::fromLatin1(pdf))
                        .hasMatch());
        }
        QCOMPARE(pageCount(shortPdf), 1);
        QVERIFY2(pageCount(longPdf) > 5, QByteArray::number(pageCount(longPdf)));
    }
};

// Unlike the other session tests this one lays out text for pages, which needs fonts and so a GUI
// application object.
QTEST_MAIN(TstResultReport)
#include "tst_resultreport.moc"
