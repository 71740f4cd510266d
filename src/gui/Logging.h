#pragma once

#include <QLoggingCategory>

// The gui layer's log: "quizmoor.gui". Failures are written here with their
// reason; QT_LOGGING_RULES selects what is shown.
Q_DECLARE_LOGGING_CATEGORY(lcGui)
