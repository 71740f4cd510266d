#pragma once

#include "gui/dragdrop/DraggableItem.h"
#include "gui/dragdrop/DropTarget.h"

#include <QList>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace quizmoor {

// One drag inside the application: the copy that follows the pointer at the
// grab offset, the item left behind faded, and the target under the pointer
// tinted. The targets that accept are given by the owner.
class DragTracker {
public:
    bool isActive() const { return !m_item.isNull(); }
    DraggableItem* item() const { return m_item; }

    // floating is parented to host, which its position is relative to; the
    // tracker owns it until the drag ends.
    void begin(DraggableItem* item, QWidget* floating, QWidget* host, QPoint grabOffset, QPoint globalPos,
        const QList<DropTarget*>& targets);
    void move(QPoint globalPos);
    // The target under the pointer, or null; the copy is gone afterwards.
    DropTarget* end(QPoint globalPos);

    // Only the part of a target that can be seen takes a drop: not what its
    // ancestors clip away (a scroll area's viewport), nor what a widget
    // outside host covers. A null host skips the second test.
    static DropTarget* targetAt(const QList<DropTarget*>& targets, QPoint globalPos, const QWidget* host);

private:
    static bool showsAt(const QWidget* target, QPoint globalPos, const QWidget* host);

    QPointer<DraggableItem> m_item;
    QPointer<QWidget> m_floating;
    QPointer<QWidget> m_host;
    QList<QPointer<DropTarget>> m_targets;
    QPointer<DropTarget> m_hovered;
    QPoint m_grabOffset;
};

} // namespace quizmoor
