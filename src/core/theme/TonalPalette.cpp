#include "core/theme/TonalPalette.h"

#include "core/theme/ColorUtils.h"

#include <array>
#include <cstdlib>

namespace quizmoor {

namespace {

bool isYellow(double hue)
{
    return hue >= 105.0 && hue < 125.0;
}

// Each channel the rounded mean of the two colours'.
QRgb averageArgb(QRgb a, QRgb b)
{
    return colorutils::argbFromRgb(
        (qRed(a) + qRed(b) + 1) / 2, (qGreen(a) + qGreen(b) + 1) / 2, (qBlue(a) + qBlue(b) + 1) / 2);
}

// Searches the tones for the one nearest 50 whose greatest reachable chroma
// meets the requested chroma. Reachable chroma rises to one peak and falls
// again as tone goes from 0 to 100, so a bisection suffices.
Hct createKeyColor(double hue, double requestedChroma)
{
    constexpr int pivotTone = 50;
    constexpr int toneStep = 1;
    // Accepts a chroma a hair short of the request.
    constexpr double epsilon = 0.01;
    constexpr double maxChromaValue = 200.0;

    std::array<double, 101> chromaCache {};
    chromaCache.fill(-1.0);
    const auto maxChroma = [&](int tone) {
        double& cached = chromaCache.at(static_cast<std::size_t>(tone));
        if (cached < 0.0)
            cached = Hct::from(hue, maxChromaValue, tone).chroma();
        return cached;
    };

    int lowerTone = 0;
    int upperTone = 100;
    while (lowerTone < upperTone) {
        const int midTone = (lowerTone + upperTone) / 2;
        const bool isAscending = maxChroma(midTone) < maxChroma(midTone + toneStep);
        const bool sufficientChroma = maxChroma(midTone) >= requestedChroma - epsilon;
        if (sufficientChroma) {
            // The answer lies on both sides of midTone; keep the side nearer the pivot.
            if (std::abs(lowerTone - pivotTone) < std::abs(upperTone - pivotTone)) {
                upperTone = midTone;
            } else {
                if (lowerTone == midTone)
                    return Hct::from(hue, requestedChroma, lowerTone);
                lowerTone = midTone;
            }
        } else if (isAscending) {
            // Too little chroma here: walk towards the peak.
            lowerTone = midTone + toneStep;
        } else {
            // Keep midTone, it may be the peak.
            upperTone = midTone;
        }
    }
    return Hct::from(hue, requestedChroma, lowerTone);
}

} // namespace

TonalPalette::TonalPalette(double hue, double chroma, const Hct& keyColor)
    : m_hue(hue)
    , m_chroma(chroma)
    , m_keyColor(keyColor)
{ }

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma)
{
    return TonalPalette(hue, chroma, createKeyColor(hue, chroma));
}

QRgb TonalPalette::tone(int tone) const
{
    // Tone 99 of a yellow is the mean of tones 98 and 100, not solved, as in
    // the Material colour utilities our themes are checked against.
    if (tone == 99 && isYellow(m_hue))
        return averageArgb(this->tone(98), this->tone(100));
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}

} // namespace quizmoor
