#pragma once

#include "core/dragdrop/DragDropPlacement.h"
#include "core/model/Question.h"
#include "gui/AppExport.h"
#include "gui/dragdrop/DragTracker.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quizmoor {

class MappingSourceEntry;
class MappingTargetEntry;

// Where the author sets the correct mapping of a drag-and-drop question by
// dragging source labels onto target labels (or with the keyboard: Enter or
// Space picks a source up and drops it on a target). The box lists follow
// the dialog; the mapping is its own from creation on, and every change is
// reported as a fresh copy.
class QUIZMOOR_APP_EXPORT DragDropMappingEditor : public QWidget {
    Q_OBJECT

public:
    using ChangeCallback = std::function<void(const BoxMapping&)>;

    DragDropMappingEditor(const QList<Box>& sources, const QList<Box>& targets, const BoxMapping& mapping,
        ChangeCallback onChange, QWidget* parent = nullptr);

    // The dialog's current box lists; shown at once.
    void setBoxes(const QList<Box>& sources, const QList<Box>& targets);
    const BoxMapping& mapping() const { return m_placement.mapping(); }
    MappingSourceEntry* sourceEntry(const QString& label) const;
    MappingTargetEntry* targetEntry(const QString& label) const;
    std::optional<QString> heldSource() const { return m_held; }

private:
    void rebuild();
    void refresh();
    // Every change of the mapping goes through here: apply, redraw, report.
    void applyChange(const std::function<void(dragdrop::Placement&)>& change);
    MappingSourceEntry* makeSourceEntry(const QString& label);
    void startDrag(MappingSourceEntry* entry, QPoint grabOffset, QPoint globalPos);
    void endDrag(QPoint globalPos);
    void hold(const QString& source);
    void cancelHold();

    QStringList m_sources;
    QStringList m_targets;
    dragdrop::Placement m_placement;
    ChangeCallback m_onChange;
    DragTracker m_drag;
    std::optional<QString> m_held;

    QLabel* m_help = nullptr;
    QWidget* m_panel = nullptr;
    QVBoxLayout* m_sourceColumn = nullptr;
    QVBoxLayout* m_targetColumn = nullptr;
    QList<MappingSourceEntry*> m_sourceEntries;
    QList<MappingTargetEntry*> m_targetEntries;
};

} // namespace quizmoor
