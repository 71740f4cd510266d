#pragma once

namespace quizmoor {

class RootView;

// The application's entry point: prepares the window through the window
// service, installs the keyboard auto-scroll and starts the root
// application inside root.
void appMain(RootView& root);

// Platform-specific window set-up; nothing to do on this platform.
void configurePlatformWindowMode();

// Keeps the focused input field in view; installed once per process.
void installGlobalKeyboardAutoScroll();

} // namespace quizmoor
