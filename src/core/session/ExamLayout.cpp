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
    const int frameHeight = std::min(height, layout.px(designHeight));
    layout.frame = QRect((width - frameWidth) / 2, 0, frameWidth, frameHeight);
    return layout;
}

} // namespace quizmoor
