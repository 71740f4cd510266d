#include "core/session/ExamLayout.h"

#include <algorithm>

namespace quizmoor {

ExamLayout ExamLayout::forSpace(QSize available, QSize screen)
{
    const int width = available.width() > 0 ? available.width() : screen.width();
    const int height = available.height() > 0 ? available.height() : screen.height();
    ExamLayout layout;
    layout.compact = width < compactBelowWidth || height < compactBelowHeight;
    if (width <= 0 || height <= 0)
        return layout;
    layout.scale = std::min(qreal(width) / designWidth, qreal(height) / designHeight);
    const int frameWidth = std::min(width, layout.px(designWidth));
    // The canvas runs to the bottom of the space: sizes keep the one scale,
    // and the question area takes the extra height, so the bottom bar sits at
    // the window's edge rather than above an empty band.
    layout.frame = QRect((width - frameWidth) / 2, 0, frameWidth, height);
    return layout;
}

} // namespace quizmoor
