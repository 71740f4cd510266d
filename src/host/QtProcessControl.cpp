/*
 * Ends the event loop, so exec() returns code to main.
 */
#include "host/QtProcessControl.h"

#include <QCoreApplication>

namespace quizmoor {

void QtProcessControl::exitProcess(int code)
{
    QCoreApplication::exit(code);
}

} // namespace quizmoor
