#pragma once

#include "gui/AppExport.h"

class QDialog;
class QWidget;

namespace quizmoor {

namespace dialogchrome {

constexpr int radius = 28;
constexpr int scrimAlpha = 82; // 32 %
constexpr int windowMargin = 24;

// Gives a dialog the application's dialog look: no window-manager frame,
// corners rounded at the dialog radius, a scrim over the window it belongs
// to while it is shown, and a place centred over that window, no larger
// than the window allows. The dialog draws its own title and close action.
QUIZMOOR_APP_EXPORT void apply(QDialog* dialog);

// Cuts a window to rounded corners. Without a compositor a window has no
// transparent pixels, so the corners are cut away rather than painted.
QUIZMOOR_APP_EXPORT void cutCorners(QWidget* window, int cornerRadius);

} // namespace dialogchrome

} // namespace quizmoor
