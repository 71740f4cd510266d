#pragma once

#include <QRgb>

#include <array>

namespace quizmoor::colorutils {

using Vec3 = std::array<double, 3>;
using Matrix3 = std::array<Vec3, 3>;

// --- Arithmetic --------------------------------------------------------------

// -1, 0 or 1.
int signum(double x);

// start at amount 0, stop at amount 1.
double lerp(double start, double stop, double amount);

// A degree measure in [0, 360).
double sanitizeDegreesDouble(double degrees);

// The row vector times the matrix, row by row: result[i] = dot(row, matrix[i]).
Vec3 matrixMultiply(const Vec3& row, const Matrix3& matrix);

// --- Colour conversions ------------------------------------------------------
// Linear RGB and XYZ are on a 0..100 scale, L* on 0..100, channels on 0..255.

// An opaque colour from 8-bit channels.
QRgb argbFromRgb(int red, int green, int blue);

// An 8-bit sRGB channel to linear RGB.
double linearized(int rgbComponent);

// A linear RGB channel to 8-bit sRGB, rounded and clamped to 0..255.
int delinearized(double rgbComponent);

QRgb argbFromLinrgb(const Vec3& linrgb);
Vec3 xyzFromArgb(QRgb argb);

// The grey of the given L*.
QRgb argbFromLstar(double lstar);
double lstarFromArgb(QRgb argb);

// L* and relative luminance Y measure the same thing: L* on a perceptual
// scale, Y on a physical one.
double yFromLstar(double lstar);
double lstarFromY(double y);

// Standard daylight white, in XYZ.
Vec3 whitePointD65();

} // namespace quizmoor::colorutils
