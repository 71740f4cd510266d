#pragma once

#include <QString>

namespace quizmoor {

struct ColorScheme;

// The style of what sits at the bottom of the window over the page (the
// snack bar, a task under way): the inverse surface, its text, and text
// buttons in the inverse primary. The selectors are the widgets' own, as
// "QWidget#snackBar".
QString inverseSurfaceSheet(
    const ColorScheme& scheme, const QString& surface, const QString& texts, const QString& buttons);

} // namespace quizmoor
