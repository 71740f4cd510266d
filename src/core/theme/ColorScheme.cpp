#include "core/theme/ColorScheme.h"

#include "core/theme/ColorUtils.h"
#include "core/theme/Hct.h"

namespace quizmoor {

ColorScheme::ColorScheme(const TonalPalette& primary, const TonalPalette& secondary,
    const TonalPalette& tertiary, const TonalPalette& neutral, const TonalPalette& neutralVariant,
    const TonalPalette& error)
    : primaryPalette(primary)
    , secondaryPalette(secondary)
    , tertiaryPalette(tertiary)
    , neutralPalette(neutral)
    , neutralVariantPalette(neutralVariant)
    , errorPalette(error)
{ }

ColorScheme ColorScheme::tonalSpotPalettes(QRgb seed)
{
    const double hue = Hct::fromArgb(seed).hue();
    return ColorScheme(TonalPalette::fromHueAndChroma(hue, 36.0), TonalPalette::fromHueAndChroma(hue, 16.0),
        TonalPalette::fromHueAndChroma(colorutils::sanitizeDegreesDouble(hue + 60.0), 24.0),
        TonalPalette::fromHueAndChroma(hue, 6.0), TonalPalette::fromHueAndChroma(hue, 8.0),
        TonalPalette::fromHueAndChroma(25.0, 84.0));
}

ColorScheme ColorScheme::tonalSpotLight(QRgb seed)
{
    ColorScheme s = tonalSpotPalettes(seed);

    // Contrast between two colours depends on their tones alone, so at
    // standard contrast these fixed tones keep every role pair legible for
    // any seed and no contrast solving is needed.
    const TonalPalette& p = s.primaryPalette;
    const TonalPalette& sp = s.secondaryPalette;
    const TonalPalette& tp = s.tertiaryPalette;
    const TonalPalette& n = s.neutralPalette;
    const TonalPalette& nv = s.neutralVariantPalette;
    const TonalPalette& e = s.errorPalette;

    s.primary = p.tone(40);
    s.onPrimary = p.tone(100);
    s.primaryContainer = p.tone(90);
    s.onPrimaryContainer = p.tone(30);
    s.secondary = sp.tone(40);
    s.onSecondary = sp.tone(100);
    s.secondaryContainer = sp.tone(90);
    s.onSecondaryContainer = sp.tone(30);
    s.tertiary = tp.tone(40);
    s.onTertiary = tp.tone(100);
    s.tertiaryContainer = tp.tone(90);
    s.onTertiaryContainer = tp.tone(30);
    s.error = e.tone(40);
    s.onError = e.tone(100);
    s.errorContainer = e.tone(90);
    s.onErrorContainer = e.tone(30);
    s.surface = n.tone(98);
    s.onSurface = n.tone(10);
    s.surfaceVariant = nv.tone(90);
    s.onSurfaceVariant = nv.tone(30);
    s.surfaceContainerLowest = n.tone(100);
    s.surfaceContainerLow = n.tone(96);
    s.surfaceContainer = n.tone(94);
    s.surfaceContainerHigh = n.tone(92);
    s.surfaceContainerHighest = n.tone(90);
    s.outline = nv.tone(50);
    s.outlineVariant = nv.tone(80);
    s.shadow = n.tone(0);
    s.scrim = n.tone(0);
    s.inverseSurface = n.tone(20);
    s.inverseOnSurface = n.tone(95);
    s.inversePrimary = p.tone(80);
    s.surfaceTint = p.tone(40);
    return s;
}

ColorScheme ColorScheme::tonalSpotDark(QRgb seed)
{
    ColorScheme s = tonalSpotPalettes(seed);
    const TonalPalette& p = s.primaryPalette;
    const TonalPalette& sp = s.secondaryPalette;
    const TonalPalette& tp = s.tertiaryPalette;
    const TonalPalette& n = s.neutralPalette;
    const TonalPalette& nv = s.neutralVariantPalette;
    const TonalPalette& e = s.errorPalette;

    // The light scheme's tones mirrored: accents at 80 on 20, containers
    // at 30 under 90, and surfaces stepping up from near black.
    s.primary = p.tone(80);
    s.onPrimary = p.tone(20);
    s.primaryContainer = p.tone(30);
    s.onPrimaryContainer = p.tone(90);
    s.secondary = sp.tone(80);
    s.onSecondary = sp.tone(20);
    s.secondaryContainer = sp.tone(30);
    s.onSecondaryContainer = sp.tone(90);
    s.tertiary = tp.tone(80);
    s.onTertiary = tp.tone(20);
    s.tertiaryContainer = tp.tone(30);
    s.onTertiaryContainer = tp.tone(90);
    s.error = e.tone(80);
    s.onError = e.tone(20);
    s.errorContainer = e.tone(30);
    s.onErrorContainer = e.tone(90);
    s.surface = n.tone(6);
    s.onSurface = n.tone(90);
    s.surfaceVariant = nv.tone(30);
    s.onSurfaceVariant = nv.tone(80);
    s.surfaceContainerLowest = n.tone(4);
    s.surfaceContainerLow = n.tone(10);
    s.surfaceContainer = n.tone(12);
    s.surfaceContainerHigh = n.tone(17);
    s.surfaceContainerHighest = n.tone(22);
    s.outline = nv.tone(60);
    s.outlineVariant = nv.tone(30);
    s.shadow = n.tone(0);
    s.scrim = n.tone(0);
    s.inverseSurface = n.tone(90);
    s.inverseOnSurface = n.tone(20);
    s.inversePrimary = p.tone(40);
    s.surfaceTint = p.tone(80);
    return s;
}

} // namespace quizmoor
