#pragma once

#include <QLoggingCategory>

// The core layer's log: "quizmoor.core". Failures are written here with their
// reason; QT_LOGGING_RULES selects what is shown.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
