#pragma once

namespace quizmoor {

class RootView;

// Registers the real platform services with the root view's registry, each
// once, in a fixed order.
void RegisterGeneratedPlugins(RootView& registry);

} // namespace quizmoor
