#include "gui/shell/InverseSurfaceStyle.h"

#include "core/theme/ColorScheme.h"

#include <QColor>

namespace quizmoor {

QString inverseSurfaceSheet(
    const ColorScheme& s, const QString& surface, const QString& texts, const QString& buttons)
{
    const QColor primary = QColor::fromRgb(s.inversePrimary);
    QColor hover = primary;
    hover.setAlphaF(0.08);
    QColor pressed = primary;
    pressed.setAlphaF(0.12);
    return surface + QStringLiteral(" { background: ") + QColor::fromRgb(s.inverseSurface).name()
        + QStringLiteral("; border-radius: 8px; } ") + texts + QStringLiteral(" { color: ")
        + QColor::fromRgb(s.inverseOnSurface).name() + QStringLiteral("; font-size: 14px; } ") + buttons
        + QStringLiteral(" { color: ") + primary.name()
        + QStringLiteral("; background: transparent; border: none; border-radius: 18px; font-size: 14px;"
                         " font-weight: 500; min-height: 36px; padding: 0 12px; } ")
        + buttons + QStringLiteral(":hover { background: ") + hover.name(QColor::HexArgb)
        + QStringLiteral("; } ") + buttons + QStringLiteral(":pressed { background: ")
        + pressed.name(QColor::HexArgb) + QStringLiteral("; }");
}

} // namespace quizmoor
