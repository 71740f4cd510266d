#pragma once

#include "core/model/Exam.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <optional>

namespace quizmoor {

// The 0-based question indices a range text such as "1-50" or "1,3,5-10"
// selects from count questions, in the order written, without repeats.
// A blank text, or one that selects nothing inside 1..count, selects every
// question. Nothing when a piece is empty or not a whole decimal number; the
// session must not start then.
std::optional<QList<qsizetype>> parseQuestionRange(const QString& text, qsizetype count);

// The positions of a new session: the exam's range, shuffled once when either
// shuffle setting is on. Nothing when the range is unusable or the exam has
// no questions.
std::optional<QList<qsizetype>> sessionOrder(const Exam& exam, QRandomGenerator& random);

} // namespace quizmoor
