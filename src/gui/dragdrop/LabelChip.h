#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace quizmoor::labelchip {

enum class Tone {
    Tonal, // a box's own label
    Success, // the revealed target, where the source sits on it
    Error, // the revealed target, where the source sits elsewhere
};

// A small tag on the drag-and-drop canvas: Material label-small text (11 px,
// medium weight, 0.5 px tracking) on a chip 16 high, with a hairline edge so
// it reads on any picture. Design pixels times scale, as the canvas; the
// family is base's.
QSizeF size(const QFont& base, const QString& text, qreal scale);

// Paints the chip with its top-left corner at topLeft, in painter's font
// family; returns the rectangle it covers.
QRectF paint(QPainter& painter, const QPointF& topLeft, const QString& text, Tone tone, qreal scale);

} // namespace quizmoor::labelchip
