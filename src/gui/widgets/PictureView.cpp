/*
 * Shows one picture whose space can be settled before its pixels arrive. setPictureSource stores
 * the declared size, lets updateSize reserve the space and starts the decoding; setImage then
 * takes the result, and ready tells how it went. Changes of bounds, scale or image pass through
 * updateSize, which in the sized mode uses the same fittedSize as painting. paintEvent keeps a
 * scaled copy in m_cache, and a left press released inside a clickable view emits clicked.
 */
#include "gui/widgets/PictureView.h"

#include "gui/widgets/PictureLoader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace quizmoor {

PictureView::PictureView(Mode mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (m_mode == Mode::Filling)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    updateSize();
}

void PictureView::setPictureSource(
    std::function<std::optional<QByteArray>()> source, QSize declared, QSize decodeBound)
{
    m_image = QImage();
    m_cache = QPixmap();
    m_declared = declared;
    updateSize();
    pictures::decodeAsync(
        std::move(source), this,
        [this](const QImage& image) {
            setImage(image);
            emit ready(!image.isNull());
        },
        decodeBound);
}

void PictureView::setImage(const QImage& image)
{
    m_image = image;
    m_cache = QPixmap();
    // A declared size at least as wide as the image is kept, because decoding may have shrunk it:
    // declared 4000 wide and decoded to 1000, the picture's own size is still reckoned from 4000.
    if (!image.isNull() && (!m_declared.isValid() || m_declared.width() < image.width()))
        m_declared = image.size();
    if (image.isNull())
        m_declared = QSize();
    updateSize();
    update();
}

void PictureView::setPictureScale(qreal scale)
{
    m_pictureScale = scale;
    updateSize();
}

void PictureView::setBounds(QSize bounds)
{
    // A running animation would overwrite these bounds at its next step.
    if (m_animation)
        m_animation->stop();
    m_bounds = bounds;
    updateSize();
}

void PictureView::animateBounds(QSize bounds, int durationMs)
{
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_bounds = value.toSize();
            updateSize();
        });
    }
    m_animation->stop();
    m_animation->setDuration(durationMs);
    // Starts from the bounds reached so far, so an interrupted animation continues without a jump.
    m_animation->setStartValue(m_bounds);
    m_animation->setEndValue(bounds);
    m_animation->start();
}

void PictureView::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize PictureView::fittedSize(QSize pictureSize, QSize room) const
{
    if (pictureSize.isEmpty() || room.isEmpty())
        return QSize(0, 0);
    // The picture's own size, in logical pixels, is the largest it is shown.
    QSizeF own = QSizeF(pictureSize) * m_pictureScale;
    // An 800 by 600 picture at scale 0.5 is 400 by 300; a room of 200 by 200 makes it 200 by 150,
    // and a room of 500 by 500 leaves it at 400 by 300.
    if (own.width() > room.width() || own.height() > room.height())
        own.scale(QSizeF(room), Qt::KeepAspectRatio);
    // A very thin picture keeps at least one pixel: 1000 by 2 in a room of 100 by 100 gets a
    // height of 0.2, raised to 1.
    return QSize(qMax(1, qRound(own.width())), qMax(1, qRound(own.height())));
}

void PictureView::updateSize()
{
    if (m_mode == Mode::Filling) {
        setVisible(m_declared.isValid());
        return;
    }
    const QSize size = m_declared.isValid() ? fittedSize(m_declared, m_bounds) : QSize(0, 0);
    setFixedSize(size);
    setVisible(!size.isEmpty());
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    const QSize target = fittedSize(m_declared, size());
    if (target.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(target) * dpr).toSize();
    // The size reveals only a resize or a new pixel ratio; a new image is noticed because setImage
    // empties the cache.
    if (m_cache.size() != device) {
        // The target already has the picture's proportions; scaling to exactly this size lets the
        // check above succeed at the next paint.
        m_cache = QPixmap::fromImage(m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_cache.setDevicePixelRatio(dpr);
    }
    const QRect rect(QPoint((width() - target.width()) / 2, (height() - target.height()) / 2), target);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect), m_radius, m_radius);
        painter.setClipPath(clip);
    }
    painter.drawPixmap(rect, m_cache);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    if (!m_clickable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_clickable || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    // A release dragged outside the view cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace quizmoor
