#pragma once

#include <QRgb>

// The fixed colours of the results page: verdicts keep their green and red
// whatever the theme.
namespace quizmoor::resultColors {

constexpr QRgb darkGreen = 0xFF1B5E20;
constexpr QRgb lightGreen = 0xFFE8F5E9;
constexpr QRgb darkRed = 0xFFB71C1C;
constexpr QRgb lightRed = 0xFFFFEBEE;
constexpr QRgb blueGrey = 0xFF607D8B;
constexpr QRgb nearBlack = 0xFF1F1F1F;

} // namespace quizmoor::resultColors
