#pragma once

#include "dragdrop/DragDropBoxes.h"
#include "dragdrop/ImageCropPainter.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace quizmoor {

// One source box as drawn on the drag-and-drop canvas: the picture cut out
// at its rectangle, else its ready-cut picture, else its display text; an
// optional tag naming the target it sits on. Draggable boxes take focus and
// report presses, moves and releases; the canvas does the dragging.
class SourceMoveBox : public QWidget {
    Q_OBJECT

public:
    struct Look {
        bool dragging = false; // the copy that follows the pointer
        bool compact = false;
        std::optional<double> fixedWidth; // design pixels
        std::optional<double> fixedHeight;
        qreal scale = 1.0; // design pixels to widget pixels
    };

    SourceMoveBox(const Box& box, const QImage& picture, const QImage& readyCut,
        std::optional<dragdrop::BoxCoords> coords, const QString& displayText,
        const std::optional<QString>& tag, const Look& look, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString displayText() const { return m_text; }
    void setTag(const std::optional<QString>& tag);
    std::optional<QString> tag() const { return m_tag; }
    // Left behind while its copy is dragged: drawn at a quarter opacity.
    void setFaded(bool faded);
    bool isFaded() const { return m_faded; }
    // Picked up with the keyboard, waiting for a target.
    void setHeld(bool held);
    void setDraggable(bool draggable);
    bool isDraggable() const { return m_draggable; }

    QSize sizeHint() const override { return m_size; }

signals:
    void dragStarted(QPoint grabOffset, QPoint globalPos);
    void dragMoved(QPoint globalPos);
    void dragReleased(QPoint globalPos);
    void activated(); // Enter or Space
    void cancelRequested(); // Escape

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_label;
    QString m_text;
    std::optional<QString> m_tag;
    Look m_look;
    QSize m_size;
    ImageCropPainter m_crop;
    QImage m_readyCut;
    bool m_faded = false;
    bool m_held = false;
    bool m_draggable = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
};

} // namespace quizmoor
