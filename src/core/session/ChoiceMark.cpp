/*
 * Compares a label with the correct ones in normalised form; a label that normalises to nothing is
 * never Correct, only Wrong or None.
 */
#include "core/session/ChoiceMark.h"

#include "core/session/Scoring.h"

namespace quizmoor {

ChoiceMark choiceMark(const QString& label, bool selected, const QStringList& correct)
{
    const QStringList own = normalisedAnswers({ label });
    if (!own.isEmpty() && normalisedAnswers(correct).contains(own.first()))
        return ChoiceMark::Correct;
    return selected ? ChoiceMark::Wrong : ChoiceMark::None;
}

} // namespace quizmoor
