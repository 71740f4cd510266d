#pragma once

#include "platform/ProcessControl.h"

namespace quizmoor {

class QtProcessControl : public ProcessControl {
public:
    // Leaves the event loop at once; the program then returns code.
    void exitProcess(int code) override;
};

} // namespace quizmoor
