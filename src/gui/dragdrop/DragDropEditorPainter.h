#pragma once

#include "core/model/Question.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace quizmoor {

// The drawing area of the area editor: the picture at the editor's scale,
// every box outlined with its label, and the rectangle being drawn. It
// reports the drawn rectangle's corners; the editor decides what to keep.
class DragDropEditorPainter : public QWidget {
    Q_OBJECT

public:
    explicit DragDropEditorPainter(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void setScale(double scale);
    void setBoxes(const QList<Box>& sources, const QList<Box>& targets);
    void setMarkingSources(bool sources);
    double scale() const { return m_scale; }

signals:
    // Both corners in display coordinates; current may lie outside the area.
    void drawn(QPointF start, QPointF current);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintBox(QPainter& painter, const QRectF& rect, const QColor& color, const QString& label) const;

    QImage m_picture;
    QPixmap m_scaled;
    double m_scale = 1.0;
    QList<Box> m_sources;
    QList<Box> m_targets;
    bool m_markingSources = true;
    std::optional<QPointF> m_start;
    std::optional<QPointF> m_current;
};

} // namespace quizmoor
