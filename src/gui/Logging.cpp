/*
 * Defines the gui log category, with debug messages off by default.
 */
#include "gui/Logging.h"

Q_LOGGING_CATEGORY(lcGui, "quizmoor.gui", QtInfoMsg)
