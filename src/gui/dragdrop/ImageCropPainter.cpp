/*
 * Crops a picture part, scales it to the target's device pixels and keeps the result for later
 * paints.
 */
#include "gui/dragdrop/ImageCropPainter.h"

#include <QPainter>

namespace quizmoor {

ImageCropPainter::ImageCropPainter(const QImage& picture, const QRectF& part)
    : m_picture(picture)
    , m_part(part)
{ }

void ImageCropPainter::paint(QPainter& painter, const QRectF& target)
{
    if (isNull() || target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize device = (target.size() * dpr).toSize();
    if (device.isEmpty())
        return;
    // Only the size is compared, as picture and part are set at construction. A 200 by 100 target
    // at ratio 2 caches 400 by 200.
    if (m_cache.size() != device) {
        const QImage part = m_picture.copy(m_part.toAlignedRect());
        m_cache = QPixmap::fromImage(part.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_cache.setDevicePixelRatio(dpr);
    }
    painter.drawPixmap(target.topLeft(), m_cache);
}

} // namespace quizmoor
