/*
 * Lays a picture of the old content over the container and fades it out while the new content
 * fades in below. One animation drives both opacities. It belongs to the overlay, so removing the
 * overlay ends the transition.
 */
#include "gui/widgets/CrossFade.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace quizmoor {

namespace {

class SnapshotOverlay : public QWidget {
public:
    SnapshotOverlay(const QPixmap& snapshot, QWidget* parent)
        : QWidget(parent)
        , m_snapshot(snapshot)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("crossFadeSnapshot"));
    }
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_snapshot);
    }

private:
    QPixmap m_snapshot;
    qreal m_opacity = 1.0;
};

} // namespace

void crossFade(
    QWidget* container, const QPixmap& oldSnapshot, QPoint position, QWidget* newContent, int durationMs)
{
    // Unusable input returns before anything is touched, so the new content simply stays fully
    // visible.
    if (!container || !newContent || oldSnapshot.isNull() || durationMs <= 0)
        return;
    auto* overlay = new SnapshotOverlay(oldSnapshot, container);
    // The size is in logical pixels: an 800x600 snapshot taken at a pixel ratio of 2 covers
    // 400x300.
    overlay->setGeometry(QRect(position, oldSnapshot.deviceIndependentSize().toSize()));
    overlay->show();
    overlay->raise();

    auto* effect = new QGraphicsOpacityEffect(newContent);
    effect->setOpacity(0.0);
    newContent->setGraphicsEffect(effect);

    auto* animation = new QVariantAnimation(overlay);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    // The new content may be deleted during the fade and takes its effect with it, so both are
    // touched only while this pointer is set.
    const QPointer<QWidget> content(newContent);
    QObject::connect(
        animation, &QVariantAnimation::valueChanged, overlay, [overlay, effect, content](const QVariant& v) {
            // Halfway, at t = 0.5, the picture is at 1 - 0.125 = 0.875 and the new content also at
            // 0.875, so the middle of the fade does not look washed out.
            const qreal t = v.toReal();
            overlay->setOpacity(1.0 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(t));
            if (content)
                effect->setOpacity(QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
        });
    QObject::connect(animation, &QVariantAnimation::finished, overlay, [overlay, content] {
        // The effect renders through an offscreen buffer; drop it once done.
        if (content)
            content->setGraphicsEffect(nullptr);
        overlay->deleteLater();
    });
    animation->start();
}

} // namespace quizmoor
