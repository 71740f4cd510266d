/*
 * Turns the stored dark-mode choice into a yes or no, and builds the set of surface colours for
 * either look. The light set is a table of constants in which the theme supplies just the page
 * background. The dark set starts from that same table, but takes only hues from it, picking new
 * chroma and tone for each; its remaining colours come from the colour scheme or are translucent
 * overlays. A new field therefore needs a value in both builders, or it keeps its default in one
 * look.
 */
#include "core/theme/Surfaces.h"

#include "core/theme/Hct.h"
#include "core/theme/TonalPalette.h"

#include <algorithm>

namespace quizmoor {

namespace darkmode {

QByteArray toStored(DarkMode mode)
{
    switch (mode) {
    case DarkMode::Off:
        return QByteArrayLiteral("off");
    case DarkMode::On:
        return QByteArrayLiteral("on");
    case DarkMode::FollowSystem:
        // Leaves the switch for the shared return below, so a value outside the enum is stored as
        // "system" too.
        break;
    }
    return QByteArrayLiteral("system");
}

DarkMode fromStored(const QByteArray& bytes)
{
    // Surrounding whitespace, such as a trailing newline, is tolerated, but case is not: "On"
    // falls through to following the desktop.
    const QByteArray word = bytes.trimmed();
    if (word == "off")
        return DarkMode::Off;
    if (word == "on")
        return DarkMode::On;
    return DarkMode::FollowSystem;
}

bool resolve(DarkMode mode, bool desktopPrefersDark)
{
    // The desktop's preference counts only under FollowSystem; an explicit On or Off overrides it.
    return mode == DarkMode::On || (mode == DarkMode::FollowSystem && desktopPrefersDark);
}

} // namespace darkmode

namespace {

// A tone of the hue of a fixed light colour, at a chroma that reads as the
// same family on a dark surface.
QRgb toneOf(QRgb light, double chroma, int tone)
{
    // Only the hue survives from the light colour. Its own chroma and tone are dropped, so a pale
    // fill and a strong border of one hue give the same result for the same arguments.
    const Hct hct = Hct::fromArgb(light);
    return TonalPalette::fromHueAndChroma(hct.hue(), chroma).tone(tone);
}

QRgb withAlpha(QRgb rgb, int alpha)
{
    return qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha);
}

Surfaces lightSurfaces(const ExamTheme& theme)
{
    Surfaces s;
    s.page = theme.pageBackground;
    s.card = ExamTheme::cardColor;
    s.field = ExamTheme::fieldFill;
    s.examCanvas = 0xFFECEEF1;
    s.examPanel = 0xFFFCFCFD;
    s.examInk = 0xFF000000;
    s.answerFill = 0xFFE3F2FD;
    s.answerBorder = 0xFF2196F3;
    s.answerInk = 0xFF0B2545;
    // Black at alpha 10 of 255, about 4%, so the edge darkens whatever lies beneath it instead of
    // imposing a grey.
    s.hairline = qRgba(0, 0, 0, 10);
    s.hairlineHover = qRgba(0, 0, 0, 28);
    s.subtitleInk = qRgba(0, 0, 0, 138);
    s.success = 0xFF1B5E20;
    s.onSuccess = 0xFFFFFFFF;
    s.successContainer = 0xFFE8F5E9;
    s.failure = 0xFFB71C1C;
    s.failureContainer = 0xFFFFEBEE;
    s.neutralInk = 0xFF607D8B;
    s.strongInk = 0xFF1F1F1F;
    s.slateInk = 0xFF0F172A;
    s.slateMuted = 0xFF334155;
    s.slatePanel = 0xFFFFFFFF;
    s.slateBorder = 0xFFE2E8F0;
    s.slateCanvas = 0xFFF1F5F9;
    s.slateBadge = 0xFF1E293B;
    s.onSlateBadge = 0xFFFFFFFF;
    s.chipFill = 0xFFE0F2FE;
    s.chipBorder = 0xFF93C5FD;
    // Equal to chipFill here; only the dark set gives the raised chip a different tone, 32 against
    // 25.
    s.chipFillRaised = 0xFFE0F2FE;
    s.sourceFill = 0xFFECFEFF;
    s.sourceAccent = 0xFF2563EB;
    s.amber = 0xFFF59E0B;
    s.amberStrong = 0xFFFFB300;
    s.amberTile = 0xFFFFFBEB;
    s.amberContainer = 0xFFFFF8E1;
    s.amberContainerHover = 0xFFFFF7D6;
    s.onAmberContainer = 0xFF5D4200;
    s.onAmberMuted = 0xFF92400E;
    s.hintFill = 0xFFFFFFFF;
    return s;
}

Surfaces darkSurfaces(const ExamTheme& theme, const ColorScheme& c)
{
    // Built in full as the source of hues, so changing a light colour used below also shifts its
    // dark counterpart.
    const Surfaces light = lightSurfaces(theme);
    Surfaces s;
    s.dark = true;
    // Each theme keeps its own tint of page, faint enough to stay dark.
    const Hct pageHue = Hct::fromArgb(theme.pageBackground);
    // The cap only lowers chroma: a background at 3 keeps 3, while one at 12 is cut to 6.
    s.page = TonalPalette::fromHueAndChroma(pageHue.hue(), std::min(pageHue.chroma(), 6.0)).tone(6);
    s.card = c.surfaceContainer;
    s.field = c.surfaceContainerHighest;
    s.examCanvas = c.surface;
    s.examPanel = c.surfaceContainerHigh;
    s.examInk = c.onSurface;
    // Fill, border and ink share the border's hue and are told apart by tone: 25, 70 and 94. The
    // wide gap between fill and ink is what keeps answer text readable.
    s.answerFill = toneOf(light.answerBorder, 36, 25);
    s.answerBorder = toneOf(light.answerBorder, 48, 70);
    s.answerInk = toneOf(light.answerBorder, 16, 94);
    // White replaces black, since black would hardly show on a dark surface, and both hairline
    // alphas are double their light values.
    s.hairline = qRgba(255, 255, 255, 20);
    s.hairlineHover = qRgba(255, 255, 255, 56);
    s.subtitleInk = withAlpha(c.onSurface, 170);
    s.success = toneOf(light.success, 40, 80);
    // The light pairing is reversed: tone 15 text sits on a tone 80 fill, where the light set puts
    // white on dark green.
    s.onSuccess = toneOf(light.success, 40, 15);
    s.successContainer = toneOf(light.success, 32, 22);
    s.failure = toneOf(light.failure, 48, 80);
    s.failureContainer = toneOf(light.failure, 40, 22);
    s.neutralInk = toneOf(light.neutralInk, 16, 72);
    s.strongInk = c.onSurface;
    s.slateInk = c.onSurface;
    s.slateMuted = c.onSurfaceVariant;
    s.slatePanel = c.surfaceContainer;
    s.slateBorder = c.outlineVariant;
    s.slateCanvas = c.surfaceContainerLowest;
    s.slateBadge = c.inverseSurface;
    s.onSlateBadge = c.inverseOnSurface;
    s.chipFill = toneOf(light.chipBorder, 32, 25);
    s.chipBorder = toneOf(light.chipBorder, 40, 50);
    s.chipFillRaised = toneOf(light.chipBorder, 36, 32);
    s.sourceFill = toneOf(light.sourceFill, 24, 20);
    s.sourceAccent = toneOf(light.sourceAccent, 48, 72);
    s.amber = toneOf(light.amber, 56, 72);
    s.amberStrong = toneOf(light.amberStrong, 56, 78);
    // The tile and container tones take their hue from amber, not from their own near-white light
    // values, so they stay in one family.
    s.amberTile = toneOf(light.amber, 24, 16);
    s.amberContainer = toneOf(light.amber, 24, 18);
    s.amberContainerHover = toneOf(light.amber, 32, 26);
    s.onAmberContainer = toneOf(light.amber, 32, 92);
    s.onAmberMuted = toneOf(light.amber, 48, 82);
    s.hintFill = c.surfaceContainerLowest;
    return s;
}

} // namespace

Surfaces Surfaces::forTheme(const ExamTheme& theme, const ColorScheme& scheme, bool dark)
{
    // The scheme is read only on the dark path, and the tones chosen there suit a dark scheme; the
    // flag and the scheme must agree.
    return dark ? darkSurfaces(theme, scheme) : lightSurfaces(theme);
}

} // namespace quizmoor
