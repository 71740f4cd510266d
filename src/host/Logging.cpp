/*
 * Defines the host log category, which shows info messages and above by default.
 */
#include "host/Logging.h"

Q_LOGGING_CATEGORY(lcHost, "quizmoor.host", QtInfoMsg)
