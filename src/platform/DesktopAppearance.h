#pragma once

#include <functional>

namespace quizmoor {

// Whether the desktop asks applications for a dark look, and news of it
// changing while the program runs.
class DesktopAppearance {
public:
    static constexpr const char* serviceName = "desktopAppearance";
    using Listener = std::function<void(bool prefersDark)>;

    virtual ~DesktopAppearance() = default;
    virtual bool prefersDark() const = 0;
    // The listener is called on the UI thread whenever the preference changes.
    virtual void setListener(Listener listener) = 0;
};

} // namespace quizmoor
