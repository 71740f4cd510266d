#pragma once

#include "model/Question.h"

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

    bool operator==(const Exam&) const = default;
};

} // namespace quizmoor
