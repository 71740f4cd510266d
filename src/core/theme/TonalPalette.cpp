#include "core/theme/TonalPalette.h"

#include "core/theme/ColorUtils.h"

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

} // namespace

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue)
    , m_chroma(chroma)
{ }

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma)
{
    return TonalPalette(hue, chroma);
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
