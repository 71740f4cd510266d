/*
 * Starts the application in a fixed order: fonts, keyboard auto-scroll, window, then the root
 * application. If the window service is absent or fails to initialise, appMain() returns before
 * any QuizmoorApp is created. Showing and focusing the window is left to a callback handed to that
 * service.
 */
#include "gui/shell/AppMain.h"

#include "gui/shell/KeyboardAutoScroll.h"
#include "gui/shell/QuizmoorApp.h"
#include "gui/shell/RootView.h"
#include "gui/widgets/Icons.h"
#include "platform/WindowService.h"

#include <QApplication>
#include <QPointer>

namespace quizmoor {

void configurePlatformWindowMode()
{ }

void installGlobalKeyboardAutoScroll()
{
    // Empties if the object is destroyed, so a later call installs a new one.
    static QPointer<KeyboardAutoScroll> installed;
    if (!installed)
        installed = new KeyboardAutoScroll(qApp);
}

void appMain(RootView& root)
{
    // The toolkit is ready once the application object exists; fonts come
    // first so the first frame is drawn in them.
    Q_ASSERT(qApp);
    icons::loadFonts();

    installGlobalKeyboardAutoScroll();

    WindowService* window = root.registry().get<WindowService>();
    if (!window || !window->initialise())
        return;

    WindowOptions options;
    options.title = QStringLiteral("Quizmoor");
    options.normalTitleBar = true;
    options.windowButtonsVisible = true;
    options.center = true;
    options.fullScreen = true;
    window->waitUntilReadyToShow(options, [window] {
        window->setTitle(QStringLiteral("Quizmoor"));
        window->setFullScreen(true);
        window->show();
        window->focus();
    });

    configurePlatformWindowMode();

    new QuizmoorApp(root);
}

} // namespace quizmoor
