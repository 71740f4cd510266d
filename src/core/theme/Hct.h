#pragma once

#include <QRgb>

namespace quizmoor {

// A colour as hue, chroma and tone: CAM16 hue and chroma with L* as tone.
// Tone alone decides the contrast between two colours, which lets a scheme
// pick tones for legibility and hues for character independently.
class Hct {
public:
    static Hct fromArgb(QRgb argb);
    // The nearest colour sRGB can show: hue and tone as asked, chroma as
    // close as the gamut allows. Read hue(), chroma() and tone() for what
    // was reached.
    static Hct from(double hue, double chroma, double tone);

    QRgb toArgb() const { return m_argb; }
    // Degrees in [0, 360).
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    // L*, 0 (black) to 100 (white).
    double tone() const { return m_tone; }

private:
    explicit Hct(QRgb argb);

    QRgb m_argb;
    double m_hue;
    double m_chroma;
    double m_tone;
};

} // namespace quizmoor
