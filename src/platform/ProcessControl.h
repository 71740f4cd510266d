#pragma once

namespace quizmoor {

// Ends the process; tests replace it to see the request without ending the run.
class ProcessControl {
public:
    static constexpr const char* serviceName = "processControl";

    virtual ~ProcessControl() = default;
    virtual void exitProcess(int code) = 0;
};

} // namespace quizmoor
