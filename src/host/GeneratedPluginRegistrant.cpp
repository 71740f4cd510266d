/*
 * Fills the root view's registry with the Qt and desktop implementations of the platform
 * interfaces. MainWindow runs it by default, after putting the root view in the window and before
 * the application first uses the services.
 */
#include "host/GeneratedPluginRegistrant.h"

#include "gui/shell/RootView.h"
#include "host/PortalAppearance.h"
#include "host/QtConfirmDialog.h"
#include "host/QtFileOpenDialog.h"
#include "host/QtFileSaver.h"
#include "host/QtImagePicker.h"
#include "host/QtProcessControl.h"
#include "host/QtScreenGeometry.h"
#include "host/QtWindowService.h"
#include "host/SystemClock.h"
#include "store/FilePreferencesStore.h"

#include <QApplication>
#include <QDBusConnection>

namespace quizmoor {

void RegisterGeneratedPlugins(RootView& view)
{
    PlatformRegistry& registry = view.registry();
    // The dialogs and the window service take the top-level window, so the root view must already
    // be inside it; a view without a parent would return itself here.
    QWidget* window = view.window();
    // Created ahead of the rest because it is used twice: registered as ScreenGeometry and handed
    // to the window service, so both work from one object.
    auto screen = std::make_shared<QtScreenGeometry>(window);
    registry.add<ImagePicker>(std::make_shared<QtImagePicker>(window));
    registry.add<FileSaver>(std::make_shared<QtFileSaver>(window));
    registry.add<FileOpenDialog>(std::make_shared<QtFileOpenDialog>(window));
    registry.add<ScreenGeometry>(screen);
    registry.add<PreferencesStore>(
        std::make_shared<FilePreferencesStore>(FilePreferencesStore::defaultLocation()));
    registry.add<WindowService>(std::make_shared<QtWindowService>(window, screen));
    registry.add<Clock>(std::make_shared<SystemClock>());
    registry.add<ProcessControl>(std::make_shared<QtProcessControl>());
    registry.add<ConfirmDialog>(std::make_shared<QtConfirmDialog>(window));
    // Read before the application sets its own palette.
    registry.add<DesktopAppearance>(
        std::make_shared<PortalAppearance>(QDBusConnection::sessionBus(), QApplication::palette()));
}

} // namespace quizmoor
