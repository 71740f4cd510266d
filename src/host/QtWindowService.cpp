/*
 * Drives one top-level widget: start-up options are applied from the event loop, later calls act
 * on it directly. The widget is held weakly, and apply, setTitle, setFullScreen, show and focus do
 * nothing once it is gone. waitUntilReadyToShow runs apply and then ready, which is the point
 * where a caller can show the window.
 */
#include "host/QtWindowService.h"

#include "platform/ScreenGeometry.h"

#include <QScreen>
#include <QTimer>

namespace quizmoor {

QtWindowService::QtWindowService(QWidget* window, std::shared_ptr<ScreenGeometry> screen)
    : m_window(window)
    , m_screen(std::move(screen))
{ }

bool QtWindowService::initialise()
{
    return !m_window.isNull();
}

void QtWindowService::waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready)
{
    // The window can be shown once the event loop runs.
    QTimer::singleShot(0, m_window, [this, options, ready = std::move(ready)] {
        apply(options);
        if (ready)
            ready();
    });
}

// The order matters: flags first, then the state reset, so that centring works on a normal window,
// and full screen last because it replaces the geometry.
void QtWindowService::apply(const WindowOptions& options)
{
    if (!m_window)
        return;
    Qt::WindowFlags flags = m_window->windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, !options.normalTitleBar);
    flags.setFlag(Qt::WindowMinMaxButtonsHint, options.windowButtonsVisible);
    flags.setFlag(Qt::WindowCloseButtonHint, options.windowButtonsVisible);
    // setWindowFlags hides a visible widget, so it is called only when a flag really changes; the
    // window then needs show() again.
    if (flags != m_window->windowFlags())
        m_window->setWindowFlags(flags);
    m_window->setWindowState(Qt::WindowNoState);
    if (options.center && m_screen) {
        const QRect available = m_screen->availableGeometry();
        if (available.isValid()) {
            QRect frame = m_window->geometry();
            // An 800x600 window on a 1920x1040 area at the origin has its centre moved to (959,
            // 519), which puts its top left corner at (560, 220).
            frame.moveCenter(available.center());
            m_window->setGeometry(frame);
        }
    }
    if (options.fullScreen)
        setFullScreen(true);
    m_window->setWindowTitle(options.title);
}

void QtWindowService::setTitle(const QString& title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void QtWindowService::setFullScreen(bool fullScreen)
{
    if (!m_window)
        return;
    if (fullScreen) {
        // Without a window manager the full-screen state alone does not
        // resize the window, so the window also takes the screen's size.
        if (QScreen* screen = m_window->screen())
            m_window->setGeometry(screen->geometry());
        m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
    } else {
        // Clears this one bit, so a maximised state survives leaving full screen.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowFullScreen);
    }
}

void QtWindowService::show()
{
    if (m_window)
        m_window->show();
}

void QtWindowService::focus()
{
    if (!m_window)
        return;
    // A minimised window has to be restored first, since raising it does not bring it back.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

} // namespace quizmoor
