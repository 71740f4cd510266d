#pragma once

#include "core/model/Question.h"
#include "core/task/TaskProgress.h"

#include <QList>
#include <QString>

#include <optional>

namespace quizmoor {

// What the parser made of one question block, for authors checking a bank.
struct TxtBlockReport {
    int number = 0; // 1-based, in order of the blocks found
    int line = 0; // 1-based line where the block starts (see sourceLines below)
    QString message; // empty when the question is accepted
    QString text; // the question's text, as far as it was read
};

// Reads a tidy "Q:" question bank line by line.
//
// Lines named in reports and messages are lines of text, or, when sourceLines
// is given (QuestionTextAutoFormatter::convertTextWithSourceLines), the lines
// of the file text was tidied from.
class TxtParser {
public:
    // The valid questions, numbered. skipped, when given, receives the report
    // of every dropped block, read in the same pass. Lines are read without
    // the pattern engine, so no input is refused now; error and the empty
    // result stay for callers that still handle a refusal.
    // progress follows the blocks read; once it is cancelled the rest is
    // skipped and what comes back is unfinished.
    static std::optional<QList<Question>> parseTxt(const QString& text, QString* error = nullptr,
        QList<TxtBlockReport>* skipped = nullptr, const QList<int>& sourceLines = {},
        const ProgressSpan& progress = {});
    // One report per question block, accepted or not, in order.
    static QList<TxtBlockReport> check(const QString& text, const QList<int>& sourceLines = {});
};

} // namespace quizmoor
