#pragma once

#include "core/theme/TonalPalette.h"

#include <QRgb>

namespace quizmoor {

// The colour roles of a Material 3 scheme and the palettes they are drawn from.
struct ColorScheme {
    QRgb primary = 0;
    QRgb onPrimary = 0;
    QRgb primaryContainer = 0;
    QRgb onPrimaryContainer = 0;
    QRgb secondary = 0;
    QRgb onSecondary = 0;
    QRgb secondaryContainer = 0;
    QRgb onSecondaryContainer = 0;
    QRgb tertiary = 0;
    QRgb onTertiary = 0;
    QRgb tertiaryContainer = 0;
    QRgb onTertiaryContainer = 0;
    QRgb error = 0;
    QRgb onError = 0;
    QRgb errorContainer = 0;
    QRgb onErrorContainer = 0;
    QRgb surface = 0;
    QRgb onSurface = 0;
    QRgb surfaceVariant = 0;
    QRgb onSurfaceVariant = 0;
    QRgb surfaceContainerLowest = 0;
    QRgb surfaceContainerLow = 0;
    QRgb surfaceContainer = 0;
    QRgb surfaceContainerHigh = 0;
    QRgb surfaceContainerHighest = 0;
    QRgb outline = 0;
    QRgb outlineVariant = 0;
    QRgb shadow = 0;
    QRgb scrim = 0;
    QRgb inverseSurface = 0;
    QRgb inverseOnSurface = 0;
    QRgb inversePrimary = 0;
    QRgb surfaceTint = 0;

    TonalPalette primaryPalette;
    TonalPalette secondaryPalette;
    TonalPalette tertiaryPalette;
    TonalPalette neutralPalette;
    TonalPalette neutralVariantPalette;
    TonalPalette errorPalette;

    // The light "tonal spot" scheme at standard contrast: calm palettes of
    // the seed's hue, the tertiary a sixth of the circle further on.
    static ColorScheme tonalSpotLight(QRgb seed);
    // The dark form from the same seed and palettes: light tones on dark
    // surfaces, for working at night.
    static ColorScheme tonalSpotDark(QRgb seed);

private:
    static ColorScheme tonalSpotPalettes(QRgb seed);
    static ColorScheme tonalSpot(QRgb seed, bool dark);
    ColorScheme(const TonalPalette& primary, const TonalPalette& secondary, const TonalPalette& tertiary,
        const TonalPalette& neutral, const TonalPalette& neutralVariant, const TonalPalette& error);
};

} // namespace quizmoor
