/*
 * Checks one question and returns the first problem found, or nothing when it passes. Text is
 * checked for every type, and the answer rules then depend on qtype; a type other than the three
 * named here passes on its text alone.
 */
#include "model/Question.h"

#include "model/Text.h"

#include <QSet>

namespace quizmoor {

std::optional<QString> Question::validate() const
{
    if (text::trimmed(text).isEmpty())
        return QStringLiteral("Question text empty");

    const bool single = qtype == QLatin1String("single");
    const bool multiple = qtype == QLatin1String("multiple");
    if (single || multiple) {
        if (choices.isEmpty())
            return QStringLiteral("No choices");
        QSet<QString> labels;
        // Labels are compared in upper case, so answer "b" matches choice "B".
        for (const Choice& choice : choices)
            labels.insert(choice.label.toUpper());
        for (const QString& answer : correct) {
            if (!labels.contains(answer.toUpper()))
                return QStringLiteral("Correct answer not in choices");
        }
        // Counts entries, not distinct labels: "A" and "a" both match a choice, yet together they
        // fail a single question.
        if (single && correct.size() != 1)
            return QStringLiteral("Single must have one correct answer");
        if (multiple && correct.isEmpty())
            return QStringLiteral("Multiple must have at least one correct answer");
        return std::nullopt;
    }

    if (qtype == QLatin1String("truefalse")) {
        // Case matters here, unlike the label rule of choice questions.
        if (correct.size() != 1
            || (correct.first() != QLatin1String("A") && correct.first() != QLatin1String("B")))
            return QStringLiteral("True/False answer invalid");
    }
    return std::nullopt;
}

} // namespace quizmoor
