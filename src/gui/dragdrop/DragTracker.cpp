/*
 * Runs one drag from begin through repeated move calls to end. begin stores the widgets and
 * candidate targets and shows the floating copy; move places the copy and passes the hover tint
 * between targets; end picks the final target and clears up. move and end both ask targetAt, so
 * the tint and the drop follow the same test. Widgets are held through QPointer, so one destroyed
 * during the drag reads as null.
 */
#include "gui/dragdrop/DragTracker.h"

#include "gui/dragdrop/DraggableItem.h"
#include "gui/dragdrop/DropTarget.h"

#include <QGraphicsDropShadowEffect>

namespace quizmoor {

bool DragTracker::showsAt(const QWidget* target, QPoint globalPos, const QWidget* host)
{
    if (!target || !target->isVisible())
        return false;
    // Walks from the target up to its window; a point outside the rect of just one ancestor means
    // that spot is clipped.
    for (const QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->rect().contains(w->mapFromGlobal(globalPos)))
            return false;
    }
    if (!host)
        return true;
    // The dragged copy lets the pointer through; sources and other targets
    // of the same host may lie above the target and still leave it the drop.
    QWidget* window = target->window();
    QWidget* top = window->childAt(window->mapFromGlobal(globalPos));
    // childAt gives null where no child lies under the point, so the window itself then counts as
    // topmost.
    if (!top)
        top = window;
    return top == host || host->isAncestorOf(top);
}

DropTarget* DragTracker::targetAt(const QList<DropTarget*>& targets, QPoint globalPos, const QWidget* host)
{
    // Later targets lie above earlier ones.
    for (auto it = targets.crbegin(); it != targets.crend(); ++it) {
        if (showsAt(*it, globalPos, host))
            return *it;
    }
    return nullptr;
}

void DragTracker::begin(DraggableItem* item, QWidget* floating, QWidget* host, QPoint grabOffset,
    QPoint globalPos, const QList<DropTarget*>& targets)
{
    m_item = item;
    m_floating = floating;
    m_host = host;
    m_grabOffset = grabOffset;
    m_targets.clear();
    for (DropTarget* target : targets)
        m_targets << target;
    item->setFaded(true);
    floating->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(floating);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(15, 23, 42, 90));
    floating->setGraphicsEffect(shadow);
    floating->show();
    floating->raise();
    move(globalPos);
}

void DragTracker::move(QPoint globalPos)
{
    if (!m_floating || !m_host)
        return;
    m_floating->move(m_host->mapFromGlobal(globalPos) - m_grabOffset);
    // Destroyed targets come through as null pointers, which showsAt turns down.
    QList<DropTarget*> targets;
    for (const QPointer<DropTarget>& target : std::as_const(m_targets))
        targets << target.data();
    DropTarget* over = targetAt(targets, globalPos, m_host);
    if (over != m_hovered) {
        if (m_hovered)
            m_hovered->setHovered(false);
        m_hovered = over;
        if (m_hovered)
            m_hovered->setHovered(true);
    }
}

DropTarget* DragTracker::end(QPoint globalPos)
{
    QList<DropTarget*> targets;
    for (const QPointer<DropTarget>& target : std::as_const(m_targets))
        targets << target.data();
    DropTarget* target = targetAt(targets, globalPos, m_host);
    if (m_hovered)
        m_hovered->setHovered(false);
    m_hovered = nullptr;
    // The target is already chosen; deleting the copy also clears m_floating, so a later move
    // returns early.
    delete m_floating.data();
    if (m_item)
        m_item->setFaded(false);
    m_item = nullptr;
    m_targets.clear();
    return target;
}

} // namespace quizmoor
