#pragma once

#include "core/theme/ViewingConditions.h"

#include <QRgb>

namespace quizmoor {

// A colour in the CAM16 appearance model: how a colour looks, given where it
// is seen. HCT takes its hue and chroma from here.
class Cam16 {
public:
    static Cam16 fromArgb(QRgb argb, const ViewingConditions& conditions = ViewingConditions::standard());
    // x, y, z on a 0..100 scale.
    static Cam16 fromXyz(
        double x, double y, double z, const ViewingConditions& conditions = ViewingConditions::standard());

    // Degrees in [0, 360).
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    Cam16() = default;

    double m_hue = 0.0;
    double m_chroma = 0.0;
};

} // namespace quizmoor
