#pragma once

#include "core/model/Question.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quizmoor {

// What the exam view shows of a question beyond its fields: the pictures
// that apply and the answer line.

// The embedded picture first, else the file at imagePath; nothing when
// neither gives bytes.
std::optional<QByteArray> questionImageBytes(const Question& question);

// For the answer the file wins over the embedded data.
std::optional<QByteArray> answerImageBytes(const Question& question);

// "Correct: A, C" or "Correct mapping: S1 → T1, S2 → T2", followed by
// "  •  " and the explanation when there is one.
QString answerText(const Question& question);

// "Choose 2" under a multiple-choice question: how many labels make it
// correct, counted as scoring counts them (trimmed, case and repeats
// ignored). Nothing for the other kinds, which need one pick at most, or
// when no label is correct.
std::optional<QString> chooseHint(const Question& question);

} // namespace quizmoor
