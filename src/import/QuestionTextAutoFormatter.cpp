/*
 * Hands the text back unchanged and leaves the error argument untouched.
 */
#include "import/QuestionTextAutoFormatter.h"

namespace quizmoor {

std::optional<QString> QuestionTextAutoFormatter::convertText(const QString& text, QString*)
{
    return text;
}

} // namespace quizmoor
