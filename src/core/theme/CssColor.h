#pragma once

#include <QRgb>
#include <QString>

namespace quizmoor::css {

// A colour as style-sheet text: "#rrggbb" (the alpha channel is ignored).
QString color(QRgb rgb);

// A colour with the given alpha (0-255) as "rgba(r, g, b, a)".
QString rgba(QRgb rgb, int alpha);

} // namespace quizmoor::css
