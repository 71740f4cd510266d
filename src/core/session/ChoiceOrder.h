#pragma once

#include "core/model/Question.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace quizmoor {

// Whether a choice text points at other choices of its question ("All of the
// above", "Both A and C"): moving the choices would change what it says.
// labels are the question's choice labels; the text may name them in any case.
bool refersToOtherChoices(const QString& text, const QStringList& labels);

// True/false keeps its order, and so does a question with a choice that
// refers to others; every other question's choices may be reordered.
bool mayShuffleChoices(const Question& question);

// The order in which question's choices are shown, as indices into its
// choices: drawn once from random when shuffle is on and the question
// allows it, the stored order otherwise. Labels stay with their choices.
QList<qsizetype> choiceOrder(const Question& question, bool shuffle, QRandomGenerator& random);

} // namespace quizmoor
