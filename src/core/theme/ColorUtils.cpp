/*
 * Converts colours between packed 8-bit sRGB, linear RGB, XYZ and L*, alongside a few arithmetic
 * helpers. Going forward, each channel is linearized, the three are multiplied into XYZ, and Y
 * alone yields L*. Going back, L* becomes Y, which is gamma-encoded into a grey. The functions
 * keep no state, so they can be called in any order.
 */
#include "core/theme/ColorUtils.h"

#include <cmath>

namespace quizmoor::colorutils {

namespace {

constexpr Matrix3 kSrgbToXyz = { {
    { 0.41233895, 0.35762064, 0.18051042 },
    { 0.2126, 0.7152, 0.0722 },
    { 0.01932141, 0.11916382, 0.95034478 },
} };

// CIE constants: epsilon is (6/29)^3, kappa is (29/3)^3.
constexpr double kLabEpsilon = 216.0 / 24389.0;
constexpr double kLabKappa = 24389.0 / 27.0;

double labF(double t)
{
    if (t > kLabEpsilon)
        return std::pow(t, 1.0 / 3.0);
    // The linear piece meets the cube root at epsilon: kappa times epsilon is 8, and (8 + 16) /
    // 116 = 6/29, the cube root of epsilon.
    return (kLabKappa * t + 16.0) / 116.0;
}

double labInvf(double ft)
{
    const double ft3 = ft * ft * ft;
    if (ft3 > kLabEpsilon)
        return ft3;
    return (116.0 * ft - 16.0) / kLabKappa;
}

} // namespace

int signum(double x)
{
    if (x < 0.0)
        return -1;
    if (x == 0.0)
        return 0;
    return 1;
}

double lerp(double start, double stop, double amount)
{
    return (1.0 - amount) * start + amount * stop;
}

double sanitizeDegreesDouble(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its dividend, so -30 is still -30 here and becomes 330.
    if (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

Vec3 matrixMultiply(const Vec3& row, const Matrix3& matrix)
{
    Vec3 result {};
    for (std::size_t i = 0; i < 3; ++i)
        result[i] = row[0] * matrix[i][0] + row[1] * matrix[i][1] + row[2] * matrix[i][2];
    return result;
}

QRgb argbFromRgb(int red, int green, int blue)
{
    // The mask wraps instead of clamping: 256 would become 0, so callers pass channels already in
    // range.
    return qRgb(red & 0xFF, green & 0xFF, blue & 0xFF);
}

double linearized(int rgbComponent)
{
    const double normalized = rgbComponent / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double rgbComponent)
{
    const double normalized = rgbComponent / 100.0;
    const double delinearized
        = normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    // Clamp while still a double: out-of-gamut input can lie far outside the int range.
    const double scaled = std::round(delinearized * 255.0);
    // Negated so that NaN, which fails every comparison, also gives 0 and never reaches the cast.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    return static_cast<int>(scaled);
}

QRgb argbFromLinrgb(const Vec3& linrgb)
{
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 xyzFromArgb(QRgb argb)
{
    const Vec3 linrgb = { linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb)) };
    return matrixMultiply(linrgb, kSrgbToXyz);
}

QRgb argbFromLstar(double lstar)
{
    // The luminance weights sum to 1, so a grey's linear channels equal its Y: L* 50 gives Y of
    // about 18.4 and channel 119.
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

double lstarFromArgb(QRgb argb)
{
    return lstarFromY(xyzFromArgb(argb)[1]);
}

double yFromLstar(double lstar)
{
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return 116.0 * labF(y / 100.0) - 16.0;
}

Vec3 whitePointD65()
{
    return { 95.047, 100.0, 108.883 };
}

} // namespace quizmoor::colorutils
