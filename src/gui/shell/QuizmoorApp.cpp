/*
 * Sets the application-wide defaults, applies the theme, then builds the shell inside the root
 * view. Later changes of theme name or dark mode both go through applyTheme(), so each new look
 * combines the current values of the two.
 */
#include "gui/shell/QuizmoorApp.h"

#include "gui/shell/AppDarkMode.h"
#include "gui/shell/AppShell.h"
#include "gui/shell/AppThemeName.h"
#include "gui/shell/MobileExamShell.h"
#include "gui/shell/RootView.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/FocusRing.h"
#include "platform/DesktopAppearance.h"
#include "platform/PreferencesStore.h"

#include <QApplication>

namespace quizmoor {

QuizmoorApp::QuizmoorApp(RootView& root)
    : QObject(&root)
    , m_root(root)
{
    QApplication::setApplicationDisplayName(QString());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Created before the first applyTheme(), which reads isDark().
    m_darkMode = new AppDarkMode(
        root.registry().get<PreferencesStore>(), root.registry().get<DesktopAppearance>(), this);
    applyTheme(appThemeName().value(), false);
    FocusRing::install();
    connect(&appThemeName(), &AppThemeName::changed, this,
        [this](const QString& name) { applyTheme(name, true); });
    connect(m_darkMode, &AppDarkMode::changed, this, [this] { applyTheme(appThemeName().value(), true); });

    m_shell = new MobileExamShell(new AppShell(root.registry()));
    root.setContent(m_shell);
}

void QuizmoorApp::applyTheme(const QString& name, bool animate)
{
    // Without animation, as at start-up, a null window is passed.
    ThemeController::instance().apply(name, m_darkMode->isDark(), animate ? m_root.window() : nullptr);
}

} // namespace quizmoor
