#include "gui/builder/BuilderCommand.h"

namespace quizmoor {

BuilderCommand::BuilderCommand(
    const QString& text, std::function<void()> redo, std::function<void()> undo, int mergeId)
    : QUndoCommand(text)
    , m_redo(std::move(redo))
    , m_undo(std::move(undo))
    , m_mergeId(mergeId)
{ }

void BuilderCommand::redo()
{
    m_redo();
}

void BuilderCommand::undo()
{
    m_undo();
}

bool BuilderCommand::mergeWith(const QUndoCommand* other)
{
    if (m_mergeId == noMerge || other->id() != m_mergeId)
        return false;
    // Undo keeps this command's way back; redo takes the newer way forward.
    m_redo = static_cast<const BuilderCommand*>(other)->m_redo;
    return true;
}

} // namespace quizmoor
