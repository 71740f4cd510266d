#pragma once

#include <QString>

#include <optional>

namespace quizmoor {

// Turns an untidy plain-text question bank into the tidy "Q:" form.
class QuestionTextAutoFormatter {
public:
    // The whole pipeline. Nothing, with a reason in error, when the pattern
    // engine refused a match on this input.
    static std::optional<QString> convertText(const QString& text, QString* error = nullptr);
};

} // namespace quizmoor
