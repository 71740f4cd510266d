/*
 * Keeps a target's label, hover state and key handling; painting is left to subclasses, which get
 * a repaint when hover or focus changes.
 */
#include "gui/dragdrop/DropTarget.h"

#include <QKeyEvent>

namespace quizmoor {

DropTarget::DropTarget(const QString& label, const QString& displayText, qreal scale, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_text(displayText)
    , m_scale(scale)
{
    setFocusPolicy(Qt::TabFocus); // as the sources: never by a click
    // Label T1 with text Router reads "Target T1: Router"; an equal or empty text leaves "Target
    // T1".
    setAccessibleName(QStringLiteral("Target ") + label
        + (displayText != label && !displayText.isEmpty() ? QStringLiteral(": ") + displayText : QString()));
}

void DropTarget::setHovered(bool hovered)
{
    // Only a change of state repaints.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void DropTarget::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat()
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit activated();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit cancelRequested();
        // Ignored after the signal, so Escape also travels on to the parent widget.
        event->ignore();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DropTarget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void DropTarget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace quizmoor
