#pragma once

// The candidate's placements on the exam canvas (and the author's on the
// mapping editor): a working copy of a mapping from source label to target
// label with the drop and removal rules. Labels compare exactly.

#include "core/model/Question.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quizmoor::dragdrop {

class Placement {
public:
    Placement() = default;
    explicit Placement(const BoxMapping& given);

    // The working mapping, in the order reported to the exam.
    const BoxMapping& mapping() const { return m_mapping; }
    std::optional<QString> targetOf(const QString& source) const;
    QStringList sourcesOn(const QString& target) const;

    // Puts the source on the target: its old entries go and the new entry
    // comes last, also when it already sat there. A target takes any number.
    void drop(const QString& source, const QString& target);
    // Takes the source off its target; false when it had none.
    bool remove(const QString& source);

private:
    BoxMapping m_mapping;
};

// What the revealed answer says on one source: the target the correct
// mapping gives it, as written there, and whether the candidate's placement
// agrees. Labels match as scoring matches them (trimmed, upper case, a later
// entry for the same source winning).
struct Reveal {
    enum class Verdict { Unplaced, Right, Wrong };
    std::optional<QString> target; // nothing when the answer leaves the source off
    Verdict verdict = Verdict::Unplaced;

    bool operator==(const Reveal&) const = default;
};
Reveal revealFor(const QString& source, const BoxMapping& placed, const BoxMapping& correct);

} // namespace quizmoor::dragdrop
