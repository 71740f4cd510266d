#include "core/dragdrop/DragDropPlacement.h"

#include "core/dragdrop/DragDropBoxes.h"

namespace quizmoor::dragdrop {

Placement::Placement(const BoxMapping& given)
    : m_mapping(given)
{ }

std::optional<QString> Placement::targetOf(const QString& source) const
{
    return dragdrop::targetOf(m_mapping, source);
}

QStringList Placement::sourcesOn(const QString& target) const
{
    return dragdrop::sourcesOn(m_mapping, target);
}

void Placement::drop(const QString& source, const QString& target)
{
    remove(source);
    m_mapping.append({ source, target });
}

bool Placement::remove(const QString& source)
{
    return m_mapping.removeIf([&](const auto& entry) { return entry.first == source; }) > 0;
}

} // namespace quizmoor::dragdrop
