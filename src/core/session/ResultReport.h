#pragma once

#include "core/model/ResultRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quizmoor {

// One paragraph of a result's printed report. All of it is plain text.
struct ReportParagraph {
    enum class Style {
        Title, // the exam's title
        Heading, // "Question 3 - Wrong"
        Strong, // the question's text
        Body,
    };
    // How the paragraph is coloured: as the right answer, as a wrong one, or not at all.
    enum class Tone { Plain, Correct, Wrong };
    Style style = Style::Body;
    QString text;
    Tone tone = Tone::Plain;

    bool operator==(const ReportParagraph&) const = default;
};

// What the report of a finished attempt says, in order: the exam's title,
// the candidate, the date, the score and the verdict, then per question its
// verdict, its text, the answer given, the correct one and the explanation.
QList<ReportParagraph> resultReport(const ResultRecord& record);

// A name to offer for the report's file: the exam's title as its exam file
// would be named, and when it was taken ("Net-2024-03-05_140709.pdf").
QString resultReportFileName(const ResultRecord& record);

// The report as an A4 PDF document whose text can be selected and copied.
// Needs a QGuiApplication, for the fonts.
QByteArray resultReportPdf(const ResultRecord& record);

} // namespace quizmoor
