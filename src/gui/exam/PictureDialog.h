#pragma once

#include "gui/AppExport.h"

#include <QDialog>

class QGraphicsPixmapItem;
class QGraphicsView;

namespace quizmoor {

// A picture shown large: fitted at first, zoom with the wheel or +/-, pan
// by dragging. A click without dragging closes it, as does Escape.
class QUIZMOOR_APP_EXPORT PictureDialog : public QDialog {
    Q_OBJECT

public:
    PictureDialog(const QByteArray& bytes, QWidget* parent = nullptr);

    bool hasPicture() const;
    qreal zoom() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showImage(const QImage& image);
    void fit();
    void zoomBy(qreal factor);

    QGraphicsView* m_view;
    QGraphicsPixmapItem* m_item = nullptr;
    QPoint m_pressPos;
    bool m_dragged = false;
};

} // namespace quizmoor
