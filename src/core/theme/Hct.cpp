/*
 * Derives hue, chroma and tone by measuring a packed sRGB colour.
 */
#include "core/theme/Hct.h"

#include "core/theme/Cam16.h"
#include "core/theme/ColorUtils.h"
#include "core/theme/HctSolver.h"

namespace quizmoor {

Hct::Hct(QRgb argb)
    : m_argb(argb)
{
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue();
    m_chroma = cam.chroma();
    m_tone = colorutils::lstarFromArgb(argb);
}

Hct Hct::fromArgb(QRgb argb)
{
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone)
{
    // Measuring the solved colour makes the stored values describe what was reached, not what was
    // requested.
    return Hct(HctSolver::solveToArgb(hue, chroma, tone));
}

} // namespace quizmoor
