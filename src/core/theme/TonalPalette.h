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

private:
    TonalPalette(double hue, double chroma);

    double m_hue;
    double m_chroma;
};

} // namespace quizmoor
