#include "store/Logging.h"

Q_LOGGING_CATEGORY(lcStore, "quizmoor.store", QtInfoMsg)
