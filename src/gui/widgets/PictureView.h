#pragma once

#include "gui/AppExport.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace quizmoor {

// One picture, decoded off the UI thread and shown scaled to fit, never
// enlarged past its own size. In the sized mode the view takes the size of
// the fitted picture within its bounds (the space is reserved from the
// picture's header before it is decoded); in the filling mode it takes the
// room its layout gives and centres the picture in it.
class QUIZMOOR_APP_EXPORT PictureView : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Sized, Filling };

    explicit PictureView(Mode mode = Mode::Sized, QWidget* parent = nullptr);

    // Bytes read or decoded on the worker thread; declared is the size the
    // picture's header gives, or invalid when unknown (the view then takes
    // its size once the picture is there). decodeBound caps the size the
    // picture is decoded to, in device pixels.
    void setPictureSource(
        std::function<std::optional<QByteArray>()> source, QSize declared, QSize decodeBound);
    void setImage(const QImage& image);
    // Image pixels times scale give the picture's own size in logical pixels.
    void setPictureScale(qreal scale);
    void setBounds(QSize bounds);
    // Moves to new bounds over durationMs.
    void animateBounds(QSize bounds, int durationMs);
    void setCornerRadius(int radius) { m_radius = radius; }
    void setClickable(bool clickable);

    bool hasPicture() const { return !m_image.isNull(); }
    QSize bounds() const { return m_bounds; }

signals:
    void clicked();
    void ready(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize fittedSize(QSize pictureSize, QSize room) const;
    void updateSize();

    Mode m_mode;
    QImage m_image;
    QSize m_declared;
    QPixmap m_cache;
    qreal m_pictureScale = 1.0;
    QSize m_bounds;
    int m_radius = 0;
    bool m_clickable = false;
    bool m_pressed = false;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace quizmoor
