#pragma once

#include <QLoggingCategory>

// The host layer's log: "quizmoor.host". Failures are written here with their
// reason; QT_LOGGING_RULES selects what is shown.
Q_DECLARE_LOGGING_CATEGORY(lcHost)
