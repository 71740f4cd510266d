#pragma once

#include "core/model/Choice.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quizmoor {

// What one question card of the results page shows, read from one line of a
// result's details. Kept apart from the widgets so the reading can be
// checked, and fed hostile stored results, without a window.
struct ResultDetail {
    enum class Form {
        Choice,
        Mapping, // a drag-and-drop question
        Plain, // a line that is no JSON object
    };
    // How a text is coloured: as the right answer, as a wrong pick, or not at all.
    enum class Tone { Plain, Correct, Wrong };
    enum class Icon { Info, Correct, Wrong };

    // One choice of a multiple-choice question with how it is drawn.
    struct ChoiceLine {
        QString text; // "A. text", the label in upper case
        Tone tone = Tone::Plain;
        bool bold = false;
    };

    Form form = Form::Plain;
    bool correct = false; // always false for a plain line, which has no verdict
    Icon icon = Icon::Info; // a plain line's icon follows its words
    Tone tone = Tone::Plain; // the status line and the learner's mapping; Plain for a plain line
    QString status; // "Question 3 - Correct"; for a plain line, the line itself
    QString question;
    QList<ChoiceLine> choices;
    QString answer; // "Answer: A, C" for a choice card
    QString selectedMap; // "a → 1, b → 2" for a mapping card
    QString correctMap;

    // The stored fields as given, for reviewing the attempt and taking its
    // questions again.
    bool flagged = false; // flagged at submit; results stored before it was kept read as not
    QList<Choice> storedChoices; // label and text of each choice, in stored order
    QStringList selected; // upper-case labels the candidate picked
    QStringList correctLabels; // upper-case, without repeats
    QString explanation;
};

// Reads one details line. Never fails: anything that is not a JSON object
// becomes a plain card holding the line; missing or odd values read as empty.
ResultDetail parseResultDetail(const QString& line);

} // namespace quizmoor
