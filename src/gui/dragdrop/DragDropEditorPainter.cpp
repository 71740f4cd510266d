/*
 * Paints the picture with its marked boxes and turns a left-button drag into one reported
 * rectangle. The owner sets picture, scale, boxes and mode, and each setter asks for a repaint.
 * During a drag m_start exists from the press and m_current from the first move; only when both
 * are set is the unfinished rectangle painted.
 */
#include "gui/dragdrop/DragDropEditorPainter.h"

#include "core/dragdrop/DragDropGeometry.h"
#include "core/theme/CssColor.h"
#include "gui/shell/ThemeController.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quizmoor {

namespace {

const QColor sourceBlue(0x25, 0x63, 0xEB);
const QColor targetAmber(0xF5, 0x9E, 0x0B);

} // namespace

DragDropEditorPainter::DragDropEditorPainter(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dragDropDrawingArea"));
    setCursor(Qt::CrossCursor);
    setAccessibleName(QStringLiteral("Drawing area: drag to mark a box"));
}

void DragDropEditorPainter::setPicture(const QImage& picture)
{
    m_picture = picture;
    // Emptying the cache makes paintEvent() scale again; its size check alone would miss a new
    // picture shown at the same size.
    m_scaled = QPixmap();
    update();
}

// A picture of 800 x 600 at scale 0.5 fixes the widget at 400 x 300. Without a picture only the
// scale is stored, so setPicture() has to come first for the size to follow.
void DragDropEditorPainter::setScale(double scale)
{
    m_scale = scale;
    if (!m_picture.isNull())
        setFixedSize(QSizeF(QSizeF(m_picture.size()) * scale).toSize());
    update();
}

void DragDropEditorPainter::setBoxes(const QList<Box>& sources, const QList<Box>& targets)
{
    m_sources = sources;
    m_targets = targets;
    update();
}

void DragDropEditorPainter::setMarkingSources(bool sources)
{
    m_markingSources = sources;
    update();
}

void DragDropEditorPainter::paintBox(
    QPainter& painter, const QRectF& rect, const QColor& color, const QString& label) const
{
    painter.setPen(QPen(color, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRectF tag(
        rect.topLeft() + QPointF(4, 4), QSizeF(metrics.horizontalAdvance(label) + 8, metrics.height() + 2));
    painter.fillRect(tag, QColor(0x11, 0x18, 0x27, 225));
    painter.setPen(Qt::white);
    painter.drawText(tag, Qt::AlignCenter, label);
}

void DragDropEditorPainter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(ThemeController::instance().surfaces().slateCanvas));
    if (!m_picture.isNull()) {
        const qreal dpr = devicePixelRatioF();
        // The cached pixmap is measured in device pixels: a 400 x 300 widget at ratio 2 needs 800
        // x 600. Setting the ratio on it makes it cover 400 x 300 again when drawn. Smooth scaling
        // is slow, so moves during a drag reuse the cache.
        const QSize device = (QSizeF(size()) * dpr).toSize();
        if (m_scaled.size() != device) {
            m_scaled = QPixmap::fromImage(
                m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_scaled.setDevicePixelRatio(dpr);
        }
        painter.drawPixmap(0, 0, m_scaled);
    }
    for (const Box& box : std::as_const(m_sources))
        paintBox(painter, dragdrop::displayRect(box, m_scale), sourceBlue, dragdrop::label(box));
    for (const Box& box : std::as_const(m_targets))
        paintBox(painter, dragdrop::displayRect(box, m_scale), targetAmber, dragdrop::label(box));
    if (m_start && m_current) {
        paintBox(painter, dragdrop::normalisedRect(*m_start, *m_current),
            m_markingSources ? sourceBlue : targetAmber,
            m_markingSources ? QStringLiteral("New Source") : QStringLiteral("New Target"));
    }
}

void DragDropEditorPainter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_picture.isNull()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_start = event->position();
    // Cleared so that a press without a move can be told from a drag on release.
    m_current.reset();
    event->accept();
}

void DragDropEditorPainter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_start) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_current = event->position();
    update();
    event->accept();
}

void DragDropEditorPainter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_start || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Both corners are copied and the drag state is cleared before the signal, so a receiver that
    // changes the boxes at once no longer has the unfinished rectangle painted over them.
    const std::optional<QPointF> start = m_start;
    const std::optional<QPointF> current = m_current;
    m_start.reset();
    m_current.reset();
    update();
    event->accept();
    // A press without a move draws nothing.
    if (current)
        emit drawn(*start, *current);
}

} // namespace quizmoor
