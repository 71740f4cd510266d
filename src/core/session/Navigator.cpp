#include "core/session/Navigator.h"

namespace quizmoor::navigator {

NavigatorCell cell(
    qsizetype position, qsizetype current, const SessionAnswers& answers, const QSet<qsizetype>& flags)
{
    NavigatorCell result;
    result.answered = answers.choices.contains(position) || answers.mappings.contains(position);
    result.flagged = flags.contains(position);
    result.current = position == current;
    return result;
}

std::optional<qsizetype> nextFlagged(qsizetype current, qsizetype count, const QSet<qsizetype>& flags)
{
    // A walk over the positions rather than over the set: the set has no
    // order, and positions past the count must never be offered.
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype position = (current + step) % count;
        if (flags.contains(position))
            return position;
    }
    return std::nullopt;
}

} // namespace quizmoor::navigator
