#pragma once

#include <QUndoCommand>

#include <functional>

namespace quizmoor {

// One undoable action of the builder page, given as its two directions.
// Commands with the same merge id fold into the one before them, so a run
// of keystrokes in the title field undoes as one step.
class BuilderCommand : public QUndoCommand {
public:
    static constexpr int noMerge = -1;
    static constexpr int retitleMerge = 1;

    BuilderCommand(
        const QString& text, std::function<void()> redo, std::function<void()> undo, int mergeId = noMerge);

    void redo() override;
    void undo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    std::function<void()> m_redo;
    std::function<void()> m_undo;
    int m_mergeId;
};

} // namespace quizmoor
