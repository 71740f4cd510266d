#pragma once

class QScrollArea;
class QWidget;

namespace quizmoor {

// A scroll area for the exam's scaled canvas: no frame, no background of its
// own (the canvas grey shows through), no horizontal bar, and no focus, since
// the arrow keys and Space move between questions. content gets the name
// "scrollContent" when it has none.
QScrollArea* plainScrollArea(QWidget* content, QWidget* parent);

} // namespace quizmoor
