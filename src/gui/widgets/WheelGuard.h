#pragma once

#include "gui/AppExport.h"

class QWidget;

namespace quizmoor {

// A drop-down or spin box inside a scrolling page takes the mouse wheel only
// once it has the focus; until then the wheel scrolls the page, so scrolling
// past a field never changes its value.
QUIZMOOR_APP_EXPORT void wheelOnlyWhenFocused(QWidget* field);

} // namespace quizmoor
