/*
 * Formats packed colours as style-sheet text, with rgba taking its alpha from the argument rather
 * than the colour.
 */
#include "core/theme/CssColor.h"

#include <QColor>

namespace quizmoor::css {

QString color(QRgb rgb)
{
    return QColor::fromRgb(rgb).name(QColor::HexRgb);
}

QString rgba(QRgb rgb, int alpha)
{
    const QColor c = QColor::fromRgb(rgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

} // namespace quizmoor::css
