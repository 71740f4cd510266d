#pragma once

#include <QRgb>

namespace quizmoor {

// Finds the sRGB colour of a given HCT hue, chroma and tone.
class HctSolver {
public:
    HctSolver() = delete;

    // The colour with the hue and tone and, where sRGB can show it, the
    // chroma; otherwise the most chromatic colour of that hue and tone.
    static QRgb solveToArgb(double hueDegrees, double chroma, double lstar);
};

} // namespace quizmoor
