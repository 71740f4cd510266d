/*
 * Turns mouse and key events into signals and leaves the dragging to whoever connects to them. A
 * left press only records its position; moves emit dragStarted once the drag distance is reached
 * and dragMoved from then on, and the release emits dragReleased. m_pressed and m_dragging carry
 * this state between events, so a click that never reaches the distance emits nothing.
 */
#include "gui/dragdrop/DraggableItem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quizmoor {

DraggableItem::DraggableItem(QWidget* parent)
    : QWidget(parent)
{ }

void DraggableItem::setDraggable(bool draggable)
{
    m_draggable = draggable;
    // Focus by Tab only: a mouse drag leaves the keyboard where it was, so
    // Space there keeps its own meaning instead of picking this up.
    setFocusPolicy(draggable ? Qt::TabFocus : Qt::NoFocus);
    setCursor(draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void DraggableItem::setFaded(bool faded)
{
    m_faded = faded;
    update();
}

void DraggableItem::setHeld(bool held)
{
    m_held = held;
    setAccessibleDescription(held ? QStringLiteral("Picked up: choose a target") : QString());
    update();
}

void DraggableItem::mousePressEvent(QMouseEvent* event)
{
    if (!m_draggable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void DraggableItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Across plus down counts: with a start distance of 10, a move of 6 right and 4 down begins
    // the drag.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
        // The press position gives the grab offset, so the copy can hang from the point that was
        // grabbed; the dragMoved below catches up in the same event.
        emit dragStarted(m_pressPos, mapToGlobal(m_pressPos));
    }
    if (m_dragging)
        emit dragMoved(mapToGlobal(pos));
    event->accept();
}

void DraggableItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    if (m_dragging) {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
        emit dragReleased(mapToGlobal(event->position().toPoint()));
    }
}

void DraggableItem::keyPressEvent(QKeyEvent* event)
{
    // Repeats are skipped so that one long press does not emit activated many times.
    if (m_draggable && !event->isAutoRepeat()
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit activated();
        return;
    }
    // Escape is taken only while held; otherwise it goes on to the base class and can reach a
    // parent.
    if (event->key() == Qt::Key_Escape && m_held) {
        event->accept();
        emit cancelRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DraggableItem::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void DraggableItem::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace quizmoor
