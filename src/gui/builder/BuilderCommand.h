#pragma once

#include <QUndoCommand>

#include <functional>

namespace quizmoor {

// One undoable action of the builder page, given as its two directions.
// Each direction says whether it still applies to the exam as it is now; one
// that does not changes nothing and the command leaves the history, so a
// stale row number never reaches the list. Commands with the same merge id
// fold into the one before them, so a run of keystrokes in the title field
// undoes as one step.
class BuilderCommand : public QUndoCommand {
public:
    static constexpr int noMerge = -1;
    static constexpr int retitleMerge = 1;

    // A direction returns false when it does not apply and changed nothing.
    using Direction = std::function<bool()>;

    BuilderCommand(const QString& text, Direction redo, Direction undo, int mergeId = noMerge);

    void redo() override;
    void undo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void run(const Direction& direction);

    Direction m_redo;
    Direction m_undo;
    int m_mergeId;
};

} // namespace quizmoor
