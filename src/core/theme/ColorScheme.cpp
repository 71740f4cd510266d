/*
 * Builds a full set of colour roles from one seed colour. tonalSpotPalettes turns the seed's hue
 * into six palettes, then tonalSpot goes through the roles table and writes each role as one tone
 * of one palette. Light and dark schemes share the palettes and differ only in which tone column
 * is read.
 */
#include "core/theme/ColorScheme.h"

#include "core/theme/ColorUtils.h"
#include "core/theme/Hct.h"

namespace quizmoor {

// Sets the palettes alone; the colour roles are filled afterwards by tonalSpot, so a scheme
// straight from tonalSpotPalettes does not have them derived yet.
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
    // Only the hue of the seed counts, as the chroma values are fixed: a pale and a vivid seed of
    // equal hue give the same scheme. The tertiary hue lies 60 degrees further and can pass a full
    // turn, for instance 330 + 60 = 390, hence the sanitizing call. The error palette ignores the
    // seed.
    const double hue = Hct::fromArgb(seed).hue();
    return ColorScheme(TonalPalette::fromHueAndChroma(hue, 36.0), TonalPalette::fromHueAndChroma(hue, 16.0),
        TonalPalette::fromHueAndChroma(colorutils::sanitizeDegreesDouble(hue + 60.0), 24.0),
        TonalPalette::fromHueAndChroma(hue, 6.0), TonalPalette::fromHueAndChroma(hue, 8.0),
        TonalPalette::fromHueAndChroma(25.0, 84.0));
}

namespace {

// Each role: the palette it is drawn from and its tone in the light and the
// dark scheme. Contrast between two colours depends on their tones alone, so
// at standard contrast these fixed tones keep every role pair legible for any
// seed and no contrast solving is needed. The dark tones mirror the light
// ones: accents at 80 on 20, containers at 30 under 90, and surfaces
// stepping up from near black.
struct Role {
    // Pointers to members name a field without tying it to an object, so one constant table serves
    // every scheme.
    QRgb ColorScheme::*role;
    TonalPalette ColorScheme::*palette;
    int light;
    int dark;
};

// A role without a row is not written by tonalSpot. Tones of a pair must be changed together:
// primary and onPrimary are 40 and 100 in light, 80 and 20 in dark, 60 apart both times.
// inversePrimary swaps the two tones of primary because it belongs on the inverse surface. The
// order of rows does not matter, since each writes its own role and reads only a palette.
constexpr Role roles[] = {
    { &ColorScheme::primary, &ColorScheme::primaryPalette, 40, 80 },
    { &ColorScheme::onPrimary, &ColorScheme::primaryPalette, 100, 20 },
    { &ColorScheme::primaryContainer, &ColorScheme::primaryPalette, 90, 30 },
    { &ColorScheme::onPrimaryContainer, &ColorScheme::primaryPalette, 30, 90 },
    { &ColorScheme::secondary, &ColorScheme::secondaryPalette, 40, 80 },
    { &ColorScheme::onSecondary, &ColorScheme::secondaryPalette, 100, 20 },
    { &ColorScheme::secondaryContainer, &ColorScheme::secondaryPalette, 90, 30 },
    { &ColorScheme::onSecondaryContainer, &ColorScheme::secondaryPalette, 30, 90 },
    { &ColorScheme::tertiary, &ColorScheme::tertiaryPalette, 40, 80 },
    { &ColorScheme::onTertiary, &ColorScheme::tertiaryPalette, 100, 20 },
    { &ColorScheme::tertiaryContainer, &ColorScheme::tertiaryPalette, 90, 30 },
    { &ColorScheme::onTertiaryContainer, &ColorScheme::tertiaryPalette, 30, 90 },
    { &ColorScheme::error, &ColorScheme::errorPalette, 40, 80 },
    { &ColorScheme::onError, &ColorScheme::errorPalette, 100, 20 },
    { &ColorScheme::errorContainer, &ColorScheme::errorPalette, 90, 30 },
    { &ColorScheme::onErrorContainer, &ColorScheme::errorPalette, 30, 90 },
    { &ColorScheme::surface, &ColorScheme::neutralPalette, 98, 6 },
    { &ColorScheme::onSurface, &ColorScheme::neutralPalette, 10, 90 },
    { &ColorScheme::surfaceVariant, &ColorScheme::neutralVariantPalette, 90, 30 },
    { &ColorScheme::onSurfaceVariant, &ColorScheme::neutralVariantPalette, 30, 80 },
    { &ColorScheme::surfaceContainerLowest, &ColorScheme::neutralPalette, 100, 4 },
    { &ColorScheme::surfaceContainerLow, &ColorScheme::neutralPalette, 96, 10 },
    { &ColorScheme::surfaceContainer, &ColorScheme::neutralPalette, 94, 12 },
    { &ColorScheme::surfaceContainerHigh, &ColorScheme::neutralPalette, 92, 17 },
    { &ColorScheme::surfaceContainerHighest, &ColorScheme::neutralPalette, 90, 22 },
    { &ColorScheme::outline, &ColorScheme::neutralVariantPalette, 50, 60 },
    { &ColorScheme::outlineVariant, &ColorScheme::neutralVariantPalette, 80, 30 },
    { &ColorScheme::shadow, &ColorScheme::neutralPalette, 0, 0 },
    { &ColorScheme::scrim, &ColorScheme::neutralPalette, 0, 0 },
    { &ColorScheme::inverseSurface, &ColorScheme::neutralPalette, 20, 90 },
    { &ColorScheme::inverseOnSurface, &ColorScheme::neutralPalette, 95, 20 },
    { &ColorScheme::inversePrimary, &ColorScheme::primaryPalette, 80, 40 },
    { &ColorScheme::surfaceTint, &ColorScheme::primaryPalette, 40, 80 },
};

} // namespace

ColorScheme ColorScheme::tonalSpot(QRgb seed, bool dark)
{
    // The palettes have to be in place before the loop, which reads them from the same object it
    // writes the roles to.
    ColorScheme s = tonalSpotPalettes(seed);
    // For the onPrimary row with dark set, this assigns tone 20 of primaryPalette to s.onPrimary;
    // in the light scheme it assigns tone 100.
    for (const Role& r : roles)
        s.*(r.role) = (s.*(r.palette)).tone(dark ? r.dark : r.light);
    return s;
}

ColorScheme ColorScheme::tonalSpotLight(QRgb seed)
{
    return tonalSpot(seed, false);
}

ColorScheme ColorScheme::tonalSpotDark(QRgb seed)
{
    return tonalSpot(seed, true);
}

} // namespace quizmoor
