#pragma once

#include "core/theme/Surfaces.h"
#include "gui/AppExport.h"

#include <QObject>

namespace quizmoor {

class DesktopAppearance;
class PreferencesStore;

// The user's dark-mode choice and the desktop's preference, and from both
// whether the application looks dark. The choice is kept in the preferences
// store; the theme controller's owner listens to changed().
class QUIZMOOR_APP_EXPORT AppDarkMode : public QObject {
    Q_OBJECT

public:
    AppDarkMode(PreferencesStore* store, DesktopAppearance* desktop, QObject* parent = nullptr);

    DarkMode mode() const { return m_mode; }
    bool desktopPrefersDark() const { return m_desktopDark; }
    bool isDark() const { return darkmode::resolve(m_mode, m_desktopDark); }

    // Takes effect at once; a choice that cannot be kept is still used for
    // this run, and storeFailed says why it will not last.
    void setMode(DarkMode mode);

    // The one instance of the running application, if any.
    static AppDarkMode* current();

signals:
    void changed(bool dark);
    void storeFailed(const QString& reason);

private:
    void desktopChanged(bool prefersDark);

    // Both belong to the registry, which may go first at the end of the run:
    // the listener given to the desktop holds only a guarded pointer back.
    PreferencesStore* m_store;
    DarkMode m_mode = DarkMode::FollowSystem;
    bool m_desktopDark = false;
};

} // namespace quizmoor
