#pragma once

#include <QLoggingCategory>

// The results database layer's log: "quizmoor.db". Failures are written here
// with their reason; QT_LOGGING_RULES selects what is shown.
Q_DECLARE_LOGGING_CATEGORY(lcDb)
