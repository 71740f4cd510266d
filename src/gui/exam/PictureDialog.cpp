/*
 * Shows one encoded picture in a graphics view inside a modal dialog. The constructor sets up an
 * empty view and starts the decoding; showImage() later adds the picture or a message to the
 * scene. Until then m_item is null and fit() does nothing. The view's transform is the single
 * record of the zoom, and an event filter on the viewport handles wheel, drag and tap.
 */
#include "gui/exam/PictureDialog.h"

#include "gui/widgets/DialogChrome.h"
#include "gui/widgets/PictureLoader.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace quizmoor {

namespace {

// These limits bind zoomBy() alone; fit() may go below the lower one for a huge picture.
constexpr qreal minZoom = 0.05;
constexpr qreal maxZoom = 16.0;

} // namespace

PictureDialog::PictureDialog(const QByteArray& bytes, QWidget* parent)
    : QDialog(parent)
    , m_view(new QGraphicsView(this))
{
    setObjectName(QStringLiteral("pictureDialog"));
    setWindowTitle(QStringLiteral("Picture"));
    m_view->setAccessibleName(QStringLiteral("Picture"));
    setModal(true);
    dialogchrome::apply(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view->setObjectName(QStringLiteral("pictureDialogView"));
    // The view does not own its scene, so the scene gets the view as parent.
    m_view->setScene(new QGraphicsScene(m_view));
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    // Keeps the point under the pointer in place while the wheel zooms.
    m_view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_view->setRenderHint(QPainter::SmoothPixmapTransform);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(QColor(0x20, 0x20, 0x24));
    // Mouse and wheel events go to the viewport, not to the dialog, so they are caught there.
    m_view->viewport()->installEventFilter(this);
    layout->addWidget(m_view);

    if (parent) {
        // Four fifths of the parent's window: 1200 by 800 gives 960 by 640.
        const QSize room = parent->window()->size();
        resize(room.width() * 4 / 5, room.height() * 4 / 5);
    } else {
        resize(960, 640);
    }
    pictures::decodeAsync(bytes, this, [this](const QImage& image) { showImage(image); });
}

bool PictureDialog::hasPicture() const
{
    return m_item != nullptr;
}

// Both axes are scaled alike, so the horizontal factor stands for the zoom.
qreal PictureDialog::zoom() const
{
    return m_view->transform().m11();
}

void PictureDialog::showImage(const QImage& image)
{
    if (image.isNull()) {
        auto* text = m_view->scene()->addText(QStringLiteral("This picture cannot be shown."));
        text->setDefaultTextColor(Qt::white);
        return;
    }
    m_item = m_view->scene()->addPixmap(QPixmap::fromImage(image));
    m_item->setTransformationMode(Qt::SmoothTransformation);
    // Ties the panning range to the picture's own area.
    m_view->scene()->setSceneRect(m_item->boundingRect());
    fit();
}

// Shrinks a picture that is too large but leaves a smaller one at its own size: 400 by 300 in a
// view of 800 by 600 stays at zoom 1. It also runs on each resize, which discards a zoom chosen by
// hand.
void PictureDialog::fit()
{
    if (!m_item)
        return;
    m_view->resetTransform();
    const QRectF bounds = m_item->boundingRect();
    const QSize room = m_view->viewport()->size();
    if (bounds.width() > room.width() || bounds.height() > room.height())
        m_view->fitInView(m_item, Qt::KeepAspectRatio);
}

void PictureDialog::zoomBy(qreal factor)
{
    // scale() multiplies the present transform, so the limited target is divided by the current
    // zoom. At 15, a factor of 1.25 asks for 18.75, is held to 16 and scales by 16/15.
    const qreal next = std::clamp(zoom() * factor, minZoom, maxZoom);
    m_view->scale(next / zoom(), next / zoom());
}

void PictureDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fit();
}

void PictureDialog::keyPressEvent(QKeyEvent* event)
{
    // The equals key counts as plus because the two share a key on many keyboards.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)
        zoomBy(1.25);
    else if (event->key() == Qt::Key_Minus)
        zoomBy(0.8);
    else if (event->key() == Qt::Key_0)
        fit();
    else
        QDialog::keyPressEvent(event);
}

bool PictureDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        zoomBy(wheel->angleDelta().y() > 0 ? 1.15 : 1 / 1.15);
        // The event ends here, or the view would scroll as well as zoom.
        return true;
    }
    case QEvent::MouseButtonPress:
        m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_dragged = false;
        break;
    case QEvent::MouseMove:
        // Measured from the press as horizontal plus vertical distance: 3 and 4 make 7, a drag,
        // while 6 is still a tap. Once set, the flag holds until the next press, even if the
        // pointer returns.
        if ((static_cast<QMouseEvent*>(event)->position().toPoint() - m_pressPos).manhattanLength() > 6)
            m_dragged = true;
        break;
    case QEvent::MouseButtonRelease:
        // A tap closes; a drag only pans.
        if (!m_dragged && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // Press, move and release are only watched and still reach the view, which does the panning.
    return QDialog::eventFilter(watched, event);
}

} // namespace quizmoor
