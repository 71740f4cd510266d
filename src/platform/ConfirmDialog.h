#pragma once

#include <QString>

#include <functional>

namespace quizmoor {

struct ConfirmRequest {
    QString question; // "Replace the current exam?"
    QString detail; // what is at stake, as plain text
    QString confirmLabel; // the button that goes ahead
    QString cancelLabel; // the default button; Escape chooses it too
};

// Asks the user to confirm an action that loses work.
class ConfirmDialog {
public:
    static constexpr const char* serviceName = "confirmDialog";
    using Callback = std::function<void(bool confirmed)>;

    virtual ~ConfirmDialog() = default;
    virtual void ask(const ConfirmRequest& request, Callback done) = 0;
    // Closes every question still open, each answered as cancelled: what
    // they asked about has ended without them.
    virtual void dismissAll() { }
};

} // namespace quizmoor
