/*
 * Supplies the real local time, read afresh at each call.
 */
#pragma once

#include "platform/Clock.h"

namespace quizmoor {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace quizmoor
