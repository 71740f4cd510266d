#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace quizmoor {

// Paints one part of a picture stretched over a rectangle. The stretched
// part is kept, so it is scaled again only when the picture, the part or the
// size changes.
class ImageCropPainter {
public:
    ImageCropPainter() = default;
    ImageCropPainter(const QImage& picture, const QRectF& part);

    bool isNull() const { return m_picture.isNull() || m_part.isEmpty(); }
    void paint(QPainter& painter, const QRectF& target);

private:
    QImage m_picture;
    QRectF m_part;
    QPixmap m_cache;
};

} // namespace quizmoor
