#pragma once

#include <QString>
#include <QStringList>

namespace quizmoor {

// How a revealed answer marks one choice: a correct choice whether chosen
// or not, a chosen choice that is not correct, or nothing.
enum class ChoiceMark { None, Correct, Wrong };

// Labels compare as scoring compares them: trimmed and in upper case.
ChoiceMark choiceMark(const QString& label, bool selected, const QStringList& correct);

} // namespace quizmoor
