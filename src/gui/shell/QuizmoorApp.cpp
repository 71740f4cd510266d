#include "gui/shell/QuizmoorApp.h"

#include "gui/shell/AppShell.h"
#include "gui/shell/AppThemeName.h"
#include "gui/shell/MobileExamShell.h"
#include "gui/shell/RootView.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/FocusRing.h"

#include <QApplication>

namespace quizmoor {

QuizmoorApp::QuizmoorApp(RootView& root)
    : QObject(&root)
    , m_root(root)
{
    QApplication::setApplicationDisplayName(QString());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    applyTheme(appThemeName().value(), false);
    FocusRing::install();
    connect(&appThemeName(), &AppThemeName::changed, this,
        [this](const QString& name) { applyTheme(name, true); });

    m_shell = new MobileExamShell(new AppShell(root.registry()));
    root.setContent(m_shell);
}

void QuizmoorApp::applyTheme(const QString& name, bool animate)
{
    ThemeController::instance().apply(name, animate ? m_root.window() : nullptr);
}

} // namespace quizmoor
