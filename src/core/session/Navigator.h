#pragma once

#include "core/session/Scoring.h"

#include <QSet>

#include <optional>

namespace quizmoor {

// What the navigator shows for one session position. The three flags are
// independent: a flagged position may be answered and current at once.
struct NavigatorCell {
    bool answered = false;
    bool flagged = false;
    bool current = false;
    bool operator==(const NavigatorCell&) const = default;
};

namespace navigator {

// Answered as the answered count counts it: a choice entry or a mapping.
NavigatorCell cell(
    qsizetype position, qsizetype current, const SessionAnswers& answers, const QSet<qsizetype>& flags);

// The first flagged position after current, going round past the last
// position to the first; current itself only when it is the one flagged
// position. Nothing when no position of the count is flagged.
std::optional<qsizetype> nextFlagged(qsizetype current, qsizetype count, const QSet<qsizetype>& flags);

} // namespace navigator
} // namespace quizmoor
