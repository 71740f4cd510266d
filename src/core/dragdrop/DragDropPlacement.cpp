/*
 * Edits a list of source and target label pairs, and judges one source's placement against a
 * correct list. Placement compares labels exactly, while revealFor trims them and ignores case, so
 * "a" and "A" are two sources to drop but one to revealFor.
 */
#include "core/dragdrop/DragDropPlacement.h"

#include "core/dragdrop/DragDropBoxes.h"
#include "core/text/Text.h"

namespace quizmoor::dragdrop {

Placement::Placement(const BoxMapping& given)
    : m_mapping(given)
{ }

std::optional<QString> Placement::targetOf(const QString& source) const
{
    // The qualifier is needed: a plain targetOf would find this member instead of the free
    // function.
    return dragdrop::targetOf(m_mapping, source);
}

QStringList Placement::sourcesOn(const QString& target) const
{
    return dragdrop::sourcesOn(m_mapping, target);
}

void Placement::drop(const QString& source, const QString& target)
{
    // Takes out every entry of the source, so duplicates from the given mapping go too.
    remove(source);
    m_mapping.append({ source, target });
}

bool Placement::remove(const QString& source)
{
    return m_mapping.removeIf([&](const auto& entry) { return entry.first == source; }) > 0;
}

namespace {

QString scoringLabel(const QString& label)
{
    return text::trimmed(label).toUpper();
}

// The target of source's last entry, trimmed, as scoring reads a mapping.
std::optional<QString> scoredTarget(const BoxMapping& mapping, const QString& source)
{
    std::optional<QString> target;
    for (const auto& [key, value] : mapping) {
        const QString trimmed = text::trimmed(value);
        // A blank target is skipped, not taken as a removal: "A" to "x", then "a" to " ", still
        // gives "x".
        if (scoringLabel(key) == source && !trimmed.isEmpty())
            target = trimmed;
    }
    return target;
}

} // namespace

Reveal revealFor(const QString& source, const BoxMapping& placed, const BoxMapping& correct)
{
    const QString key = scoringLabel(source);
    Reveal reveal;
    if (key.isEmpty())
        return reveal;
    reveal.target = scoredTarget(correct, key);
    const std::optional<QString> on = scoredTarget(placed, key);
    if (!on)
        reveal.verdict = Reveal::Verdict::Unplaced;
    else if (reveal.target && on->toUpper() == reveal.target->toUpper())
        reveal.verdict = Reveal::Verdict::Right;
    else
        reveal.verdict = Reveal::Verdict::Wrong;
    return reveal;
}

} // namespace quizmoor::dragdrop
