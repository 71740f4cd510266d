/*
 * Defines the category Logging.h declares, enabled from info level upwards by default.
 */
#include "core/Logging.h"

Q_LOGGING_CATEGORY(lcCore, "quizmoor.core", QtInfoMsg)
