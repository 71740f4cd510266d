/*
 * Gives a dialog a frameless, rounded look and dims the window behind it. apply() sets the window
 * flags and attaches a Chrome object that reacts to the dialog's events: showing places it and
 * adds a Scrim, resizing cuts the corners anew, hiding removes the Scrim. Chrome is a child of the
 * dialog, but the Scrim is a child of the owning window.
 */
#include "gui/widgets/DialogChrome.h"

#include "gui/shell/ThemeController.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

namespace quizmoor::dialogchrome {

namespace {

// Dims the window behind a dialog; it follows the window's size.
class Scrim : public QWidget {
public:
    explicit Scrim(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("dialogScrim"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        window->installEventFilter(this);
        show();
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QColor color = QColor::fromRgb(ThemeController::instance().scheme().scrim);
        color.setAlpha(scrimAlpha);
        QPainter(this).fillRect(rect(), color);
    }
};

class Chrome : public QObject {
public:
    explicit Chrome(QDialog* dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
        dialog->installEventFilter(this);
    }
    // A dialog destroyed while shown would otherwise leave its scrim on the owning window.
    ~Chrome() override { delete m_scrim; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_dialog)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            place();
            // A repeated Show keeps the existing scrim, so the dimming does not add up.
            if (QWidget* window = owner(); window && !m_scrim)
                m_scrim = new Scrim(window);
            break;
        case QEvent::Hide:
            // Deleting clears the QPointer, so the next Show creates a new scrim.
            delete m_scrim;
            break;
        case QEvent::Resize:
            cutCorners(m_dialog, radius);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* owner() const
    {
        QWidget* parent = m_dialog->parentWidget();
        return parent ? parent->window() : nullptr;
    }

    void place()
    {
        QWidget* window = owner();
        const QRect room = window ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
                                  : m_dialog->screen()->availableGeometry();
        const QSize most = room.size() - QSize(2 * windowMargin, 2 * windowMargin);
        // The minimum hint is capped as well, so it cannot push the dialog past the window. In an
        // 800x600 window the limit is 752x552: a 900x400 dialog with a minimum hint of 300x450
        // becomes 752x450.
        const QSize size
            = m_dialog->size().boundedTo(most).expandedTo(m_dialog->minimumSizeHint().boundedTo(most));
        if (size != m_dialog->size())
            m_dialog->resize(size);
        QRect frame(QPoint(0, 0), size);
        frame.moveCenter(room.center());
        m_dialog->move(frame.topLeft());
    }

    QDialog* m_dialog;
    QPointer<Scrim> m_scrim;
};

} // namespace

// The mask is fixed to the window's current size, so it has to be cut again after each resize.
void cutCorners(QWidget* window, int cornerRadius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(window->rect()), cornerRadius, cornerRadius);
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void apply(QDialog* dialog)
{
    // The window type is one value spread over several bits, so the old type is cleared before
    // Dialog is set; other hints stay. Changing the flags hides a visible widget, so call this
    // before showing the dialog.
    dialog->setWindowFlags(
        (dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::FramelessWindowHint);
    new Chrome(dialog);
}

} // namespace quizmoor::dialogchrome
