/*
 * Reports the usable area of the window's screen, or of the primary screen once the window is
 * gone.
 */
#include "host/QtScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace quizmoor {

QtScreenGeometry::QtScreenGeometry(QWidget* window)
    : m_window(window)
{ }

QRect QtScreenGeometry::availableGeometry() const
{
    QScreen* screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
    // With no screen the result is a null rectangle, which callers detect with isValid().
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace quizmoor
