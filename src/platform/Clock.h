#pragma once

#include <QDateTime>

namespace quizmoor {

// The wall clock, so that tests can move time without waiting.
class Clock {
public:
    static constexpr const char* serviceName = "clock";

    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local time
};

} // namespace quizmoor
