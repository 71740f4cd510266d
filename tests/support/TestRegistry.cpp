/*
 * Registers the fakes of a Fakes set, each under the interface type it stands in for, by passing
 * the registry the same shared pointers the test keeps.
 */
#include "support/TestRegistry.h"

#include "platform/PlatformRegistry.h"

namespace quizmoor::test {

void Fakes::registerAll(PlatformRegistry& registry) const
{
    registry.add<ImagePicker>(imagePicker);
    registry.add<FileSaver>(fileSaver);
    registry.add<FileOpenDialog>(fileOpenDialog);
    registry.add<ScreenGeometry>(screen);
    registry.add<PreferencesStore>(preferences);
    registry.add<WindowService>(window);
    registry.add<Clock>(clock);
    registry.add<ProcessControl>(process);
    registry.add<ConfirmDialog>(confirm);
    registry.add<DesktopAppearance>(desktop);
}

} // namespace quizmoor::test
