/*
 * Makes the application quit, or not, with its last window, as the header's answer says.
 */
#include "host/AppDelegate.h"

#include <QApplication>

namespace quizmoor {

AppDelegate::AppDelegate(QApplication& application)
{
    application.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}

} // namespace quizmoor
