#include "gui/dragdrop/DropZone.h"

#include "gui/dragdrop/LabelChip.h"
#include "gui/shell/ThemeController.h"

#include <QPainter>

namespace quizmoor {

namespace {

const QColor amber(0xF5, 0x9E, 0x0B);
const QColor hoverTint(0xFF, 0xF7, 0xD6);

} // namespace

DropZone::DropZone(
    const QString& label, const QString& displayText, qreal outlineWidth, qreal scale, QWidget* parent)
    : DropTarget(label, displayText, scale, parent)
    , m_outline(outlineWidth)
{
    setToolTip(displayText);
}

void DropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        QColor tint = hoverTint;
        tint.setAlphaF(0.2);
        painter.fillRect(rect(), tint);
    }
    const QRectF outline
        = QRectF(rect()).adjusted(m_outline / 2, m_outline / 2, -m_outline / 2, -m_outline / 2);
    painter.setPen(QPen(amber, m_outline));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    // The label inside the top-left corner, where a source centred on the
    // zone leaves it showing unless the source is as large as the zone.
    labelchip::paint(painter, QPointF(m_outline + 2 * scale(), m_outline + 2 * scale()), label(),
        labelchip::Tone::Tonal, scale());
    if (hasFocus()) {
        const qreal ring = 2 * scale();
        painter.setPen(
            QPen(QColor::fromRgba(ThemeController::instance().scheme().primary), ring, Qt::DashLine));
        painter.drawRect(outline.adjusted(m_outline, m_outline, -m_outline, -m_outline));
    }
}

} // namespace quizmoor
