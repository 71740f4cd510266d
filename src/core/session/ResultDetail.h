#pragma once

#include <QList>
#include <QString>

namespace quizmoor {

// What one question card of the results page shows, read from one line of a
// result's details. Kept apart from the widgets so the reading can be
// checked, and fed hostile stored results, without a window.
struct ResultDetail {
    // One choice of a multiple-choice question with how it is drawn.
    struct ChoiceLine {
        QString text; // "A. text"
        QString tone; // "correct", "wrong" or "plain"
        QString weight; // "bold" or "normal"
    };

    QString form; // "choice", "mapping", or "plain" for a line that is no JSON object
    bool correct = false; // always false for a plain line, which has no verdict
    QString icon; // "correct", "wrong" or "info"; a plain line's icon follows its words
    QString tone; // "correct" or "wrong": the status line and the learner's mapping; empty when plain
    QString status; // "Question 3 - Correct"; for a plain line, the line itself
    QString question;
    QList<ChoiceLine> choices;
    QString answer; // "Answer: A, C" for a choice card
    QString selectedMap; // "a → 1, b → 2" for a mapping card
    QString correctMap;
};

// Reads one details line. Never fails: anything that is not a JSON object
// becomes a plain card holding the line; missing or odd values read as empty.
ResultDetail parseResultDetail(const QString& line);

} // namespace quizmoor
