#pragma once

#include <QRect>
#include <QSize>

#include <cmath>

namespace quizmoor {

// The exam view is designed on a fixed 1600 × 900 canvas and scaled
// uniformly to the space it gets, centred, and as tall as the space; a compact
// variant takes over below 1500 × 860. Every size in the view goes through
// px() so one factor proportions the whole view on any screen.
struct ExamLayout {
    static constexpr int designWidth = 1600;
    static constexpr int designHeight = 900;
    static constexpr int compactBelowWidth = 1500;
    static constexpr int compactBelowHeight = 860;

    qreal scale = 1.0;
    bool compact = false;
    QRect frame { 0, 0, designWidth, designHeight }; // the scaled canvas inside the space

    // available is the space given to the view; an empty side is taken from
    // the screen.
    static ExamLayout forSpace(QSize available, QSize screen);

    int px(qreal designPixels) const { return int(std::lround(designPixels * scale)); }
    bool operator==(const ExamLayout&) const = default;
};

} // namespace quizmoor
