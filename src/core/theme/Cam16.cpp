/*
 * Computes the hue and chroma of a colour under given viewing conditions. fromArgb converts to XYZ
 * and hands over to fromXyz, which goes through cone responses, adaptation and opponent axes in
 * that order, each step using the one before.
 */
#include "core/theme/Cam16.h"

#include <cmath>
#include <numbers>

namespace quizmoor {

using std::numbers::pi;

Cam16 Cam16::fromArgb(QRgb argb, const ViewingConditions& conditions)
{
    const colorutils::Vec3 xyz = colorutils::xyzFromArgb(argb);
    return fromXyz(xyz[0], xyz[1], xyz[2], conditions);
}

Cam16 Cam16::fromXyz(double x, double y, double z, const ViewingConditions& vc)
{
    // Cone responses.
    const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
    const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
    const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;

    // Discount the illuminant.
    const double rD = vc.rgbD[0] * rC;
    const double gD = vc.rgbD[1] * gC;
    const double bD = vc.rgbD[2] * bC;

    // Chromatic adaptation.
    const double rAF = std::pow(vc.fl * std::fabs(rD) / 100.0, 0.42);
    const double gAF = std::pow(vc.fl * std::fabs(gD) / 100.0, 0.42);
    const double bAF = std::pow(vc.fl * std::fabs(bD) / 100.0, 0.42);
    // The powers above take absolute values because pow of a negative base with a fractional
    // exponent is NaN; signum puts the sign back. The result stays between -400 and 400.
    const double rA = colorutils::signum(rD) * 400.0 * rAF / (rAF + 27.13);
    const double gA = colorutils::signum(gD) * 400.0 * gAF / (gAF + 27.13);
    const double bA = colorutils::signum(bD) * 400.0 * bAF / (bAF + 27.13);

    // Redness-greenness and yellowness-blueness.
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    // atan2 gives -180 to 180 degrees, so negative angles move up by a full turn: -90 becomes 270.
    const double atanDegrees = std::atan2(b, a) * 180.0 / pi;
    const double hue = atanDegrees < 0.0 ? atanDegrees + 360.0
        : atanDegrees >= 360.0           ? atanDegrees - 360.0
                                         : atanDegrees;

    // Achromatic response, then lightness.
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);

    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    // For black all responses are 0, and the added 0.305 keeps the divisor from being 0, so t and
    // the chroma come out as 0.
    const double t = p1 * std::sqrt(a * a + b * b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);

    Cam16 cam;
    cam.m_hue = hue;
    // Lightness j is needed only to scale the chroma and is not stored.
    cam.m_chroma = alpha * std::sqrt(j / 100.0);
    return cam;
}

} // namespace quizmoor
