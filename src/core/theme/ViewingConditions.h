#pragma once

#include "core/theme/ColorUtils.h"

namespace quizmoor {

// The environment a colour is seen in, as CAM16 needs it: the parameters of
// the model that depend only on the surroundings, computed once.
struct ViewingConditions {
    double n = 0.0;
    double aw = 0.0;
    double nbb = 0.0;
    double ncb = 0.0;
    double c = 0.0;
    double nc = 0.0;
    colorutils::Vec3 rgbD {};
    double fl = 0.0;
    double z = 0.0;

    // whitePoint in XYZ; adaptingLuminance in cd/m² (lux × 0.0586);
    // backgroundLstar the L* around the colour; surround 0 (dark) to 2
    // (average); discountingIlluminant whether the eye ignores the light's tint.
    static ViewingConditions make(const colorutils::Vec3& whitePoint, double adaptingLuminance,
        double backgroundLstar, double surround, bool discountingIlluminant);

    // A screen seen in an ordinary room: D65 white, 200 lux, mid-grey
    // background, average surround. Every HCT value uses these.
    static const ViewingConditions& standard();
};

} // namespace quizmoor
