#pragma once

#include "core/theme/Hct.h"

#include <QRgb>

namespace quizmoor {

// One hue and chroma at every tone, from black (0) to white (100).
class TonalPalette {
public:
    static TonalPalette fromHueAndChroma(double hue, double chroma);

    // The colour at a tone. Where sRGB cannot reach the palette's chroma
    // (mostly near black and white) the colour is as chromatic as it can be.
    QRgb tone(int tone) const;

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    // The colour that best stands for the palette: the palette's chroma at
    // the tone nearest 50 that can carry it, or the most chromatic tone if
    // none can.
    const Hct& keyColor() const { return m_keyColor; }

private:
    TonalPalette(double hue, double chroma, const Hct& keyColor);

    double m_hue;
    double m_chroma;
    Hct m_keyColor;
};

} // namespace quizmoor
