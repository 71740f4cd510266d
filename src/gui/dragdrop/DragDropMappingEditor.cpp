/*
 * Lets an author pair source labels with target labels by drag or keyboard, keeping the pairs in
 * m_placement. Setting the boxes reduces them to label lists, and rebuild() makes one entry widget
 * per label when those lists change. A mouse drag runs from startDrag() to endDrag() through
 * m_drag, while the keyboard path parks a label in m_held until a target is activated. Both paths,
 * and removal from a target, end in applyChange(), which alters the placement, brings the entries
 * up to date and then calls the owner's callback.
 */
#include "gui/dragdrop/DragDropMappingEditor.h"

#include "core/dragdrop/DragDropBoxes.h"
#include "gui/dragdrop/FindByLabel.h"
#include "gui/dragdrop/MappingSourceEntry.h"
#include "gui/dragdrop/MappingTargetEntry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quizmoor {

namespace {

QStringList labelsOf(const QList<Box>& boxes)
{
    QStringList labels;
    for (const Box& box : dragdrop::mappingEditorBoxes(boxes))
        labels << dragdrop::label(box);
    return labels;
}

// Taking an item out of a layout leaves its widget alive as a child of the panel, so both are
// disposed of here. The widget is hidden at once because deleteLater() acts only back in the event
// loop. A stretch has no widget and is just deleted.
void clear(QVBoxLayout* column)
{
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

DragDropMappingEditor::DragDropMappingEditor(const QList<Box>& sources, const QList<Box>& targets,
    const BoxMapping& mapping, ChangeCallback onChange, QWidget* parent)
    : QWidget(parent)
    , m_placement(mapping)
    , m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("dragDropMappingEditor"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_help = new QLabel(
        QStringLiteral("Create source and target blocks first, then drag sources onto targets to save "
                       "the correct mapping."),
        this);
    m_help->setObjectName(QStringLiteral("mappingEditorHelp"));
    m_help->setWordWrap(true);
    m_help->setProperty("role", QStringLiteral("muted"));
    outer->addWidget(m_help);

    m_panel = new QWidget(this);
    auto* panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(10);
    auto* heading
        = new QLabel(QStringLiteral("Correct Answer Mapping - drag sources onto target boxes"), m_panel);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 900;"));
    panelColumn->addWidget(heading);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    m_sourceColumn = new QVBoxLayout;
    m_sourceColumn->setSpacing(8);
    m_targetColumn = new QVBoxLayout;
    m_targetColumn->setSpacing(8);
    columns->addLayout(m_sourceColumn, 1);
    columns->addLayout(m_targetColumn, 1);
    panelColumn->addLayout(columns);
    outer->addWidget(m_panel);
    // Comes last because rebuild() uses the help label, the panel and both columns.
    setBoxes(sources, targets);
}

void DragDropMappingEditor::setBoxes(const QList<Box>& sources, const QList<Box>& targets)
{
    const QStringList sourceLabels = labelsOf(sources);
    const QStringList targetLabels = labelsOf(targets);
    // Equal lists alone are not enough to skip: on the first call with no boxes they match the
    // empty members, yet rebuild() must still hide the panel. Existing entries or a visible help
    // text show that it has already run.
    if (sourceLabels == m_sources && targetLabels == m_targets
        && (!m_sourceEntries.isEmpty() || m_help->isVisible()))
        return;
    // The placement is left alone, so a pair whose label drops out of the lists stays in the
    // mapping.
    m_sources = sourceLabels;
    m_targets = targetLabels;
    rebuild();
}

void DragDropMappingEditor::rebuild()
{
    // Ends a running drag before its entries are deleted. The point is far from any target and the
    // result is ignored, so nothing is dropped.
    if (m_drag.isActive())
        m_drag.end(QPoint(-100000, -100000));
    cancelHold();
    clear(m_sourceColumn);
    clear(m_targetColumn);
    m_sourceEntries.clear();
    m_targetEntries.clear();
    const bool usable = !m_sources.isEmpty() && !m_targets.isEmpty();
    m_help->setVisible(!usable);
    m_panel->setVisible(usable);
    if (!usable)
        return;
    for (const QString& label : std::as_const(m_sources)) {
        MappingSourceEntry* entry = makeSourceEntry(label);
        m_sourceEntries << entry;
        m_sourceColumn->addWidget(entry);
        entry->show(); // a layout would show it only from the event loop
    }
    m_sourceColumn->addStretch(1);
    for (const QString& label : std::as_const(m_targets)) {
        auto* entry = new MappingTargetEntry(label, m_panel);
        // Focus on a child of the entry moves to the entry itself first, because the change gives
        // the entry a new source list.
        connect(entry, &MappingTargetEntry::removeRequested, this, [this, entry](const QString& source) {
            if (QWidget* focused = QApplication::focusWidget(); focused && entry->isAncestorOf(focused))
                entry->setFocus(Qt::OtherFocusReason);
            applyChange([source](dragdrop::Placement& p) { p.remove(source); });
        });
        connect(entry, &DropTarget::activated, this, [this, label] {
            if (!m_held)
                return;
            // Copied first, since cancelHold() empties m_held.
            const QString source = *m_held;
            cancelHold();
            applyChange([source, label](dragdrop::Placement& p) { p.drop(source, label); });
        });
        connect(entry, &DropTarget::cancelRequested, this, &DragDropMappingEditor::cancelHold);
        m_targetEntries << entry;
        m_targetColumn->addWidget(entry);
        entry->show();
    }
    m_targetColumn->addStretch(1);
    // Keyboard order: sources, then targets.
    QList<QWidget*> chain;
    for (QWidget* w : std::as_const(m_sourceEntries))
        chain << w;
    for (QWidget* w : std::as_const(m_targetEntries))
        chain << w;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    // The source entries already show their targets; this fills the new target entries with their
    // sources.
    refresh();
}

MappingSourceEntry* DragDropMappingEditor::makeSourceEntry(const QString& label)
{
    auto* entry = new MappingSourceEntry(label, m_placement.targetOf(label), false, m_panel);
    entry->setDraggable(true);
    connect(entry, &DraggableItem::dragStarted, this,
        [this, entry](QPoint offset, QPoint global) { startDrag(entry, offset, global); });
    connect(entry, &DraggableItem::dragMoved, this, [this](QPoint global) { m_drag.move(global); });
    connect(entry, &DraggableItem::dragReleased, this, &DragDropMappingEditor::endDrag);
    connect(entry, &DraggableItem::activated, this, [this, label] { hold(label); });
    connect(entry, &DraggableItem::cancelRequested, this, &DragDropMappingEditor::cancelHold);
    return entry;
}

void DragDropMappingEditor::refresh()
{
    // Source entries show their target; rebuilt in place, they keep focus.
    for (qsizetype i = 0; i < m_sourceEntries.size(); ++i) {
        MappingSourceEntry* old = m_sourceEntries.at(i);
        const std::optional<QString> target = m_placement.targetOf(old->label());
        // With A placed on 1 the expected text is "A → 1". Moving A to 2 makes it differ, so only
        // that entry is replaced.
        if (old->text() == (target ? old->label() + QStringLiteral(" → ") + *target : old->label()))
            continue;
        MappingSourceEntry* entry = makeSourceEntry(old->label());
        // Read before hide(), which takes the focus away.
        const bool focused = old->hasFocus();
        delete m_sourceColumn->replaceWidget(old, entry); // the old entry's layout item
        // Puts the new entry right behind the old one in the tab order, so it keeps that place
        // once the old one is gone.
        QWidget::setTabOrder(old, entry);
        old->hide();
        // The old entry may be the sender of the dragReleased signal being handled, so it must
        // outlive this call.
        old->deleteLater();
        entry->show();
        if (focused)
            entry->setFocus(Qt::OtherFocusReason);
        m_sourceEntries[i] = entry;
    }
    for (MappingTargetEntry* entry : std::as_const(m_targetEntries))
        entry->setSources(m_placement.sourcesOn(entry->label()));
}

void DragDropMappingEditor::applyChange(const std::function<void(dragdrop::Placement&)>& change)
{
    change(m_placement);
    refresh();
    // Called after the redraw, and even if the change left the placement as it was.
    if (m_onChange)
        m_onChange(BoxMapping(m_placement.mapping()));
}

MappingSourceEntry* DragDropMappingEditor::sourceEntry(const QString& label) const
{
    return findByLabel(m_sourceEntries, label);
}

MappingTargetEntry* DragDropMappingEditor::targetEntry(const QString& label) const
{
    return findByLabel(m_targetEntries, label);
}

void DragDropMappingEditor::startDrag(MappingSourceEntry* entry, QPoint grabOffset, QPoint globalPos)
{
    cancelHold();
    // The copy belongs to the editor and sits in no layout, so it can move freely but needs its
    // size set by hand.
    auto* copy = new MappingSourceEntry(entry->label(), std::nullopt, true, this);
    copy->setObjectName(QStringLiteral("draggedCopy"));
    copy->resize(entry->size());
    QList<DropTarget*> targets;
    for (MappingTargetEntry* target : std::as_const(m_targetEntries))
        targets << target;
    m_drag.begin(entry, copy, this, grabOffset, globalPos, targets);
}

void DragDropMappingEditor::endDrag(QPoint globalPos)
{
    // The label is read while the drag still has its item; a null string means there was none.
    const QString source = m_drag.item() ? m_drag.item()->label() : QString();
    DropTarget* target = m_drag.end(globalPos);
    // A release away from every target changes nothing, so a source already placed keeps its
    // target.
    if (!target || source.isNull())
        return;
    const QString label = target->label();
    applyChange([source, label](dragdrop::Placement& p) { p.drop(source, label); });
}

void DragDropMappingEditor::hold(const QString& source)
{
    // Compared before cancelHold() clears the old value. Picking A twice puts it back, while
    // picking B with A held switches to B.
    const bool same = m_held == source;
    cancelHold();
    if (same)
        return;
    m_held = source;
    for (MappingSourceEntry* entry : std::as_const(m_sourceEntries))
        entry->setHeld(entry->label() == source);
}

void DragDropMappingEditor::cancelHold()
{
    m_held.reset();
    for (MappingSourceEntry* entry : std::as_const(m_sourceEntries))
        entry->setHeld(false);
}

} // namespace quizmoor
