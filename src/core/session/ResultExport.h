#pragma once

#include "core/model/ResultRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quizmoor {

// The results as CSV files for spreadsheets and scripts: UTF-8 without a
// byte-order mark, commas, CRLF line ends and a header row, as RFC 4180 and
// Python's csv module write them. Rows follow the list's order.
namespace resultexport {

// The value as it goes between commas: in double quotes, with inner ones
// doubled, only when it holds a comma, a double quote, CR or LF.
QString csvField(const QString& value);
// The fields joined with commas, ended by CRLF.
QString csvRow(const QStringList& fields);

// One row per attempt: timestamp, candidate, username, exam_title, score,
// total, percent, passed (true or false), duration_seconds (empty when not
// known).
QByteArray attemptsCsv(const QList<ResultRecord>& records);

// One row per detail entry of every attempt: timestamp, candidate,
// exam_title, number, type, status, question, selected, correct. Choice
// labels are joined with ';' in the entry's order, a drag-and-drop mapping
// is written "S1=T1;S2=T2" in the entry's order. A line that is no JSON
// object keeps the first three fields and reads "unreadable" as its status.
QByteArray answersCsv(const QList<ResultRecord>& records);

} // namespace resultexport

} // namespace quizmoor
