#pragma once

#include <QLoggingCategory>

// The store layer's log: "quizmoor.store". Failures are written here with
// their reason; QT_LOGGING_RULES selects what is shown.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
