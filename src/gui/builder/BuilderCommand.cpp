/*
 * Runs an action's two directions for the undo stack, which calls redo once on push; a refused
 * direction makes the command obsolete.
 */
#include "gui/builder/BuilderCommand.h"

#include "gui/Logging.h"

namespace quizmoor {

BuilderCommand::BuilderCommand(const QString& text, Direction redo, Direction undo, int mergeId)
    : QUndoCommand(text)
    , m_redo(std::move(redo))
    , m_undo(std::move(undo))
    , m_mergeId(mergeId)
{ }

void BuilderCommand::redo()
{
    run(m_redo);
}

void BuilderCommand::undo()
{
    run(m_undo);
}

void BuilderCommand::run(const Direction& direction)
{
    if (direction())
        return;
    qCWarning(lcGui) << "builder step" << text() << "no longer applies to the exam; dropped from the history";
    // QUndoStack deletes an obsolete command after the undo or redo that marked it.
    setObsolete(true);
}

bool BuilderCommand::mergeWith(const QUndoCommand* other)
{
    if (m_mergeId == noMerge || other->id() != m_mergeId)
        return false;
    // Undo keeps this command's way back; redo takes the newer way forward.
    m_redo = static_cast<const BuilderCommand*>(other)->m_redo;
    // True lets the stack delete the newer command.
    return true;
}

} // namespace quizmoor
