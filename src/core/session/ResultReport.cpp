/*
 * Describes a finished attempt as a list of styled paragraphs and draws that list as a PDF.
 * resultReport settles the content and its order, with addQuestion supplying the paragraphs of
 * each entry, and needs neither fonts nor a painter. resultReportPdf starts from that list and
 * takes font, colour and spacing from each paragraph's style and tone. It moves down the page with
 * one running height, y, which carries over between paragraphs and returns to 0 at a page break.
 */
#include "core/session/ResultReport.h"

#include "core/model/ExamFile.h"
#include "core/session/ResultReview.h"
#include "core/text/Text.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

namespace quizmoor {

namespace {

using Style = ReportParagraph::Style;
using Tone = ReportParagraph::Tone;

// Expects zero or more seconds; resultReport leaves the line out for a negative value.
QString duration(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    // Minutes are padded only after an hour: 65 gives "1:05" and 3725 gives "1:02:05". Hours are
    // not capped, so 90000 gives "25:00:00".
    const QString minutesAndSeconds
        = QString::number(seconds / 60 % 60).rightJustified(hours > 0 ? 2 : 1, u'0') + u':'
        + QString::number(seconds % 60).rightJustified(2, u'0');
    return hours > 0 ? QString::number(hours) + u':' + minutesAndSeconds : minutesAndSeconds;
}

// "B. Switch; C. Router": each label with its choice's text when the entry has it.
QString choicesText(const QStringList& labels, const QList<Choice>& choices)
{
    QStringList parts;
    for (const QString& label : labels) {
        QString part = label;
        for (const Choice& choice : choices) {
            // The labels come in upper case while stored choices keep their own, so the stored one
            // is normalised before comparing. The first match wins.
            if (text::trimmed(choice.label).toUpper() == label) {
                part += QStringLiteral(". ") + choice.text;
                break;
            }
        }
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

void addQuestion(QList<ReportParagraph>& out, const ResultDetail& detail)
{
    // A plain entry has no verdict or answers, so its line is the whole output.
    if (detail.form == ResultDetail::Form::Plain) {
        out << ReportParagraph { Style::Body, detail.status, Tone::Plain };
        return;
    }
    const Tone verdict = detail.correct ? Tone::Correct : Tone::Wrong;
    out << ReportParagraph { Style::Heading, detail.status, verdict };
    if (!detail.question.isEmpty())
        out << ReportParagraph { Style::Strong, detail.question, Tone::Plain };
    QString given;
    QString expected;
    // Mapping texts arrive already joined, while choice labels still need their texts looked up.
    if (detail.form == ResultDetail::Form::Mapping) {
        given = detail.selectedMap;
        expected = detail.correctMap;
    } else {
        given = choicesText(detail.selected, detail.storedChoices);
        expected = choicesText(detail.correctLabels, detail.storedChoices);
    }
    // The given answer takes the verdict's colour, but the correct answer below is coloured as
    // correct even when the attempt was wrong.
    out << ReportParagraph { Style::Body,
        QStringLiteral("Your answer: ") + (given.isEmpty() ? QStringLiteral("no answer") : given), verdict };
    out << ReportParagraph { Style::Body,
        QStringLiteral("Correct answer: ") + (expected.isEmpty() ? QStringLiteral("none") : expected),
        Tone::Correct };
    if (!detail.explanation.isEmpty())
        out << ReportParagraph { Style::Body, QStringLiteral("Explanation: ") + detail.explanation,
            Tone::Plain };
}

QFont fontFor(Style style)
{
    QFont font;
    switch (style) {
    case Style::Title:
        font.setPointSizeF(18);
        font.setBold(true);
        break;
    case Style::Heading:
        font.setPointSizeF(12);
        font.setBold(true);
        break;
    case Style::Strong:
        font.setPointSizeF(10.5);
        font.setBold(true);
        break;
    case Style::Body:
        font.setPointSizeF(10.5);
        break;
    }
    return font;
}

QColor colourFor(Tone tone)
{
    switch (tone) {
    case Tone::Correct:
        return QColor(0x1b, 0x5e, 0x20);
    case Tone::Wrong:
        return QColor(0xb7, 0x1c, 0x1c);
    case Tone::Plain:
        break;
    }
    return QColor(0x21, 0x21, 0x21);
}

// Space above a paragraph, in points.
qreal spaceBefore(Style style)
{
    // In points; the larger gap above a heading sets one question apart from the one before.
    return style == Style::Heading ? 14 : style == Style::Title ? 0 : 3;
}

} // namespace

QList<ReportParagraph> resultReport(const ResultRecord& record)
{
    QList<ReportParagraph> out;
    // This paragraph is added whatever the record holds, so the list is never empty;
    // resultReportPdf relies on that when it takes the first one as the document title.
    out << ReportParagraph { Style::Title,
        record.examTitle.isEmpty() ? QStringLiteral("Untitled Exam") : record.examTitle, Tone::Plain };
    if (!record.candidate.isEmpty())
        out << ReportParagraph { Style::Body, QStringLiteral("Candidate: ") + record.candidate, Tone::Plain };
    if (!record.username.isEmpty())
        out << ReportParagraph { Style::Body, QStringLiteral("Account: ") + record.username, Tone::Plain };
    out << ReportParagraph { Style::Body, QStringLiteral("Date: ") + record.timestamp, Tone::Plain };
    out << ReportParagraph { Style::Body,
        QStringLiteral("Score: ") + QString::number(record.score) + u'/' + QString::number(record.total)
            + QStringLiteral(" (") + QString::number(record.percent) + QStringLiteral("%)"),
        Tone::Plain };
    out << ReportParagraph { Style::Body,
        QStringLiteral("Result: ") + (record.passed ? QStringLiteral("PASS") : QStringLiteral("FAIL")),
        record.passed ? Tone::Correct : Tone::Wrong };
    if (record.durationSeconds >= 0)
        out << ReportParagraph { Style::Body,
            QStringLiteral("Time taken: ") + duration(record.durationSeconds), Tone::Plain };
    const QList<ResultDetail> details = parseResultDetails(record.details);
    if (details.isEmpty())
        out << ReportParagraph { Style::Body, QStringLiteral("No question detail saved for this result."),
            Tone::Plain };
    for (const ResultDetail& detail : details)
        addQuestion(out, detail);
    return out;
}

QString resultReportFileName(const ResultRecord& record)
{
    QString name = ExamFile::fileNameForTitle(record.examTitle);
    // Cuts five characters by count without looking at them, so it relies on the name ending in
    // ".exam".
    name.chop(qsizetype(QLatin1StringView(".exam").size()));
    QString taken;
    // Characters not handled here are dropped, among them the colons that Windows forbids in file
    // names: "2024-03-05 14:07:09" becomes "2024-03-05_140709".
    for (const QChar c : record.timestamp) {
        if ((c >= u'0' && c <= u'9') || c == u'-')
            taken += c;
        else if (c == u' ')
            taken += u'_';
    }
    if (!taken.isEmpty())
        name += u'-' + taken;
    return name + QStringLiteral(".pdf");
}

QByteArray resultReportPdf(const ResultRecord& record)
{
    const QList<ReportParagraph> paragraphs = resultReport(record);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and then the writer, which completes the
        // document. The buffer must not be read before that.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // On A4, 210 by 297 mm, this leaves an area of 174 by 261 mm for text.
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        writer.setTitle(paragraphs.first().text);
        writer.setCreator(QStringLiteral("Quizmoor"));
        // Turns points into device units, as a point is 1/72 inch: at 1200 dots per inch, one
        // point is about 16.7 units.
        const qreal dotsPerPoint = writer.resolution() / 72.0;
        // The painter's origin is the top left of the area inside the margins.
        const QRectF page(writer.pageLayout().paintRectPixels(writer.resolution()));
        const qreal width = page.width();
        const qreal height = page.height();

        QPainter painter(&writer);
        qreal y = 0;
        QTextOption option;
        // Breaking inside a word is the last resort that keeps a long unbroken string within the
        // right margin.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const ReportParagraph& paragraph : paragraphs) {
            // Drawn as text, never as rich text: what the candidate and the
            // author typed is shown as typed. Line breaks inside it stay.
            QString text = paragraph.text;
            // CRLF goes first, or its two characters would become two line breaks. QTextLayout
            // breaks at a line separator, not at a newline character, hence the last replacement.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(u'\r', u'\n');
            text.replace(u'\n', QChar::LineSeparator);
            // The writer is passed as the paint device so that the text is measured at its
            // resolution, the one the page size is given in.
            QTextLayout layout(text, fontFor(paragraph.style), &writer);
            layout.setTextOption(option);
            layout.beginLayout();
            qreal laidOut = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width has to be set before the height is read, since it decides which text
                // the line takes.
                line.setLineWidth(width);
                line.setPosition(QPointF(0, laidOut));
                laidOut += line.height();
            }
            layout.endLayout();

            // No gap at the top of a page, where it would only push the text down.
            if (y > 0)
                y += spaceBefore(paragraph.style) * dotsPerPoint;
            painter.setPen(colourFor(paragraph.tone));
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine line = layout.lineAt(i);
                // A heading never ends a page alone with nothing under it.
                const qreal keep = paragraph.style == Style::Heading ? 3 * line.height() : line.height();
                if (y > 0 && y + keep > height) {
                    writer.newPage();
                    y = 0;
                }
                // Drawing adds the line's own position within its layout, so that is subtracted to
                // put the line exactly at y.
                line.draw(&painter, QPointF(0, y - line.y()));
                y += line.height();
            }
        }
    }
    return buffer.data();
}

} // namespace quizmoor
