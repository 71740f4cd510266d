/*
 * Defines the log category, showing info messages and above by default.
 */
#include "db/Logging.h"

Q_LOGGING_CATEGORY(lcDb, "quizmoor.db", QtInfoMsg)
