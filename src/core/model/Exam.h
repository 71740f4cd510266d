#pragma once

#include "core/model/Question.h"
#include "core/task/TaskProgress.h"

#include <QList>
#include <QString>

namespace quizmoor {

// The exam document: title, settings and the ordered questions.
struct Exam {
    QString title = QStringLiteral("Untitled Exam");
    QString description;
    qint64 timeLimitMinutes = 0;
    bool shuffleQuestions = false;
    bool shuffleChoices = false;
    qint64 passingScorePercent = 70;
    QString questionRange;
    bool randomQuestions = false;
    QList<Question> questions;

    // Reads an exam object; throws JsonShapeError when a value has the wrong
    // shape (for example "questions[3].choices must be an array"). Empties
    // json as it goes: each question's JSON is released once read, so a large
    // document and its records never peak together.
    // Stops between two questions once progress is cancelled.
    static Exam fromJson(ordered_json&& json, const ProgressSpan& progress = {});
    ordered_json toJson() const;

    bool operator==(const Exam&) const = default;
};

} // namespace quizmoor
