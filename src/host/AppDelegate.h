#pragma once

#include <QObject>

class QApplication;

namespace quizmoor {

// Answers the application's lifetime questions: closing the last window
// ends the program.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QApplication& application);

    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    static bool applicationSupportsSecureRestorableState() { return true; }
};

} // namespace quizmoor
