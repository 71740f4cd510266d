#include "core/theme/ViewingConditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quizmoor {

using colorutils::Vec3;

ViewingConditions ViewingConditions::make(const Vec3& whitePoint, double adaptingLuminance,
    double backgroundLstar, double surround, bool discountingIlluminant)
{
    // A black background would make n zero and nbb infinite.
    backgroundLstar = std::max(0.1, backgroundLstar);

    const Vec3& xyz = whitePoint;
    const double rW = xyz[0] * 0.401288 + xyz[1] * 0.650173 + xyz[2] * -0.051461;
    const double gW = xyz[0] * -0.250268 + xyz[1] * 1.204414 + xyz[2] * 0.045854;
    const double bW = xyz[0] * -0.002079 + xyz[1] * 0.048952 + xyz[2] * 0.953127;

    const double f = 0.8 + surround / 10.0;
    const double c = f >= 0.9 ? colorutils::lerp(0.59, 0.69, (f - 0.9) * 10.0)
                              : colorutils::lerp(0.525, 0.59, (f - 0.8) * 10.0);
    double d = discountingIlluminant ? 1.0
                                     : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    const Vec3 rgbD = {
        d * (100.0 / rW) + 1.0 - d,
        d * (100.0 / gW) + 1.0 - d,
        d * (100.0 / bW) + 1.0 - d,
    };

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = colorutils::yFromLstar(backgroundLstar) / whitePoint[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);

    const Vec3 rgbAFactors = {
        std::pow(fl * rgbD[0] * rW / 100.0, 0.42),
        std::pow(fl * rgbD[1] * gW / 100.0, 0.42),
        std::pow(fl * rgbD[2] * bW / 100.0, 0.42),
    };
    Vec3 rgbA {};
    for (std::size_t i = 0; i < 3; ++i)
        rgbA[i] = 400.0 * rgbAFactors[i] / (rgbAFactors[i] + 27.13);
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;

    ViewingConditions vc;
    vc.n = n;
    vc.aw = aw;
    vc.nbb = nbb;
    vc.ncb = nbb;
    vc.c = c;
    vc.nc = f;
    vc.rgbD = rgbD;
    vc.fl = fl;
    vc.z = z;
    return vc;
}

const ViewingConditions& ViewingConditions::standard()
{
    static const ViewingConditions conditions = make(colorutils::whitePointD65(),
        200.0 / std::numbers::pi * colorutils::yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
    return conditions;
}

} // namespace quizmoor
