#pragma once

#include <QString>

#include <optional>

namespace quizmoor {

class ExamSession;

// The question put to the candidate before an action that ends or wipes an
// attempt; the page shows it in whatever dialog the platform gives.
struct SessionPrompt {
    QString question; // "Submit now?"
    QString detail;
    QString confirmLabel; // goes ahead
    QString cancelLabel; // the default: Escape and Return choose it too

    bool operator==(const SessionPrompt&) const = default;
};

// Submitting by hand asks while a position is unanswered or flagged, naming
// both counts; nothing when no attempt runs or nothing is left open. A
// time-out never asks, so the page does not call this then.
std::optional<SessionPrompt> submitPrompt(const ExamSession& session);

// Reset and exit drop every answer given; they ask once there is one, and
// never on an untouched attempt. Flags alone are not worth a question.
std::optional<SessionPrompt> resetPrompt(const ExamSession& session);
std::optional<SessionPrompt> exitPrompt(const ExamSession& session);

} // namespace quizmoor
