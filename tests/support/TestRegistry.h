/*
 * Creates one shared instance of each fake platform service and hands the whole set to a registry.
 * The fakes exist as soon as the struct does, so a caller can fill them in before it registers
 * them.
 */
#pragma once

#include "support/FakeServices.h"

#include <memory>

namespace quizmoor {
class PlatformRegistry;
}

namespace quizmoor::test {

// Every fake, registered in a registry; tests queue answers and read what
// each was asked.
struct Fakes {
    std::shared_ptr<FakeImagePicker> imagePicker = std::make_shared<FakeImagePicker>();
    std::shared_ptr<FakeFileSaver> fileSaver = std::make_shared<FakeFileSaver>();
    std::shared_ptr<FakeFileOpenDialog> fileOpenDialog = std::make_shared<FakeFileOpenDialog>();
    std::shared_ptr<FakeScreenGeometry> screen = std::make_shared<FakeScreenGeometry>();
    std::shared_ptr<FakePreferencesStore> preferences = std::make_shared<FakePreferencesStore>();
    std::shared_ptr<FakeWindowService> window = std::make_shared<FakeWindowService>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeProcessControl> process = std::make_shared<FakeProcessControl>();
    std::shared_ptr<FakeConfirmDialog> confirm = std::make_shared<FakeConfirmDialog>();
    std::shared_ptr<FakeDesktopAppearance> desktop = std::make_shared<FakeDesktopAppearance>();

    // Shares ownership of the existing fakes and creates none. It is const because the pointers
    // stay as they are; the objects behind them can still be changed.
    void registerAll(PlatformRegistry& registry) const;
};

} // namespace quizmoor::test
