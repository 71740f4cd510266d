#pragma once

#include "gui/AppExport.h"

#include <QObject>

namespace quizmoor {

class AppDarkMode;
class RootView;
class MobileExamShell;

// The root of the interface: applies the current theme and shows the shell.
// A theme change restyles the application around the same shell.
class QUIZMOOR_APP_EXPORT QuizmoorApp : public QObject {
    Q_OBJECT

public:
    explicit QuizmoorApp(RootView& root);

    MobileExamShell* shell() const { return m_shell; }
    AppDarkMode* darkMode() const { return m_darkMode; }

private:
    void applyTheme(const QString& name, bool animate);

    RootView& m_root;
    AppDarkMode* m_darkMode = nullptr;
    MobileExamShell* m_shell = nullptr;
};

} // namespace quizmoor
