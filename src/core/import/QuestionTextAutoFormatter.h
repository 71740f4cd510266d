#pragma once

#include "core/task/TaskProgress.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>

namespace quizmoor {

// Turns an untidy plain-text question bank into the tidy "Q:" form that the
// TXT parser reads: one block per question, choices and answer on lines of
// their own, blocks separated by one blank line. Explanations and questions
// whose answer only points to a worked solution are dropped.
//
// Every step is public so that each can be tested on its own. Steps that run
// patterns throw PatternLimitError when the pattern engine gives up on an
// input (it hit its match or stack limit); convertText reports that instead.
class QuestionTextAutoFormatter {
public:
    class PatternLimitError : public std::runtime_error {
    public:
        PatternLimitError();
    };

    struct QuestionAndRest {
        QString question;
        QString rest;
    };

    struct Converted {
        QString text;
        // For each line of text, the 1-based line of the input it comes from:
        // steps drop, join and split lines, and a report about the tidy bank
        // must still point into the file the author opened.
        QList<int> sourceLines;
    };

    // The whole pipeline. Nothing, with a reason in error, when the pattern
    // engine refused a match on this input.
    static std::optional<QString> convertText(const QString& text, QString* error = nullptr);
    // The same, tracing every line back to the input (line breaks counted as
    // the parser counts them: "\n", "\r\n" or "\r").
    // progress follows the passes over the text; once it is cancelled the
    // rest is skipped and what comes back is unfinished.
    static std::optional<Converted> convertTextWithSourceLines(
        const QString& text, QString* error = nullptr, const ProgressSpan& progress = {});

    // All line breaks ("\r\n", "\r") to "\n".
    static QString normalizeNewlines(const QString& s);
    // Trailing white space off every line; a final line break is dropped.
    static QString cleanTrailingSpaces(const QString& s);
    // At most one blank line in a row.
    static QString collapseExcessBlankLines(const QString& s);
    // Choices "A." to "D." and "Answer:" lines that share a line with other
    // text start lines of their own.
    static QString splitJoinedAnswers(const QString& s);
    // Drops solution-only questions, then explanation sections.
    static QString removeExplanations(const QString& s);
    // Drops every question block for which isSolutionOnlyQuestionBlock holds.
    static QString removeSolutionOnlyQuestionBlocks(const QString& s);
    // An answer line plus an explanation or solution, where no answer line
    // gives letters or an answer line points to the solution.
    static bool isSolutionOnlyQuestionBlock(QStringView block);
    // One blank line before every numbered "Q:" header, then the final tidy-up.
    static QString forceQuestionSeparators(const QString& s);
    // Rebuilds the body of a "QUESTION NO:" block (after its header line) into
    // a "Q:" block.
    static QString reformatQuestionBlock(const QString& body);
    // Question text up to the first choice or answer line, and everything from
    // there on; both trimmed.
    static QuestionAndRest splitQuestionAndRest(const QString& s);
    // Trims every line, drops blank lines at both ends and repeated ones.
    static QString fixAnswerSpacing(const QString& s);
};

} // namespace quizmoor
