#pragma once

#include <QRect>

namespace quizmoor {

// The part of the screen that windows may use, for centring the window.
class ScreenGeometry {
public:
    static constexpr const char* serviceName = "screenGeometry";

    virtual ~ScreenGeometry() = default;
    virtual QRect availableGeometry() const = 0;
};

} // namespace quizmoor
