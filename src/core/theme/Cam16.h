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
    // Lightness.
    double j() const { return m_j; }
    // Brightness.
    double q() const { return m_q; }
    // Colourfulness.
    double m() const { return m_m; }
    // Saturation.
    double s() const { return m_s; }
    // CAM16-UCS coordinates, the space for measuring colour distances.
    double jstar() const { return m_jstar; }
    double astar() const { return m_astar; }
    double bstar() const { return m_bstar; }

private:
    Cam16() = default;

    double m_hue = 0.0;
    double m_chroma = 0.0;
    double m_j = 0.0;
    double m_q = 0.0;
    double m_m = 0.0;
    double m_s = 0.0;
    double m_jstar = 0.0;
    double m_astar = 0.0;
    double m_bstar = 0.0;
};

} // namespace quizmoor
