#pragma once

#include "gui/AppExport.h"

#include <QWidget>

namespace quizmoor {

// Something the user can drag inside the application: it reports presses,
// moves past the drag distance and releases in screen coordinates, and
// Enter or Space (pick up) and Escape (put back) from the keyboard. The
// owner does the dragging; the item only draws itself faded or held.
class QUIZMOOR_APP_EXPORT DraggableItem : public QWidget {
    Q_OBJECT

public:
    explicit DraggableItem(QWidget* parent = nullptr);

    virtual QString label() const = 0;
    void setDraggable(bool draggable);
    // Left behind while its copy is dragged.
    void setFaded(bool faded);
    bool isFaded() const { return m_faded; }
    // Picked up with the keyboard, waiting for a target.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

signals:
    void dragStarted(QPoint grabOffset, QPoint globalPos);
    void dragMoved(QPoint globalPos);
    void dragReleased(QPoint globalPos);
    void activated();
    void cancelRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_draggable = false;
    bool m_faded = false;
    bool m_held = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
};

} // namespace quizmoor
