/*
 * Measures and paints a small label tag. size and paint both go through chipFont, so the rectangle
 * is measured in the font the text is drawn in. The caller's font supplies the family, while pixel
 * size, weight and letter spacing are replaced.
 */
#include "gui/dragdrop/LabelChip.h"

#include "gui/shell/ThemeController.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quizmoor::labelchip {

namespace {

constexpr qreal chipHeight = 16;
constexpr qreal padding = 5;
constexpr qreal radius = 4;

QFont chipFont(QFont font, qreal scale)
{
    // Qt needs a pixel size above zero, so tiny scales stop at 1; scale 0.5 gives 5.5, rounded to
    // 6.
    font.setPixelSize(qMax(1, int(std::lround(11 * scale))));
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5 * scale);
    return font;
}

} // namespace

QSizeF size(const QFont& base, const QString& text, qreal scale)
{
    const QFontMetricsF metrics(chipFont(base, scale));
    // An advance of 30 at scale 1 makes a chip 40 by 16.
    return QSizeF(metrics.horizontalAdvance(text) + 2 * padding * scale, chipHeight * scale);
}

QRectF paint(QPainter& painter, const QPointF& topLeft, const QString& text, Tone tone, qreal scale)
{
    const ColorScheme& scheme = ThemeController::instance().scheme();
    QColor fill;
    QColor ink;
    switch (tone) {
    case Tone::Tonal:
        fill = QColor::fromRgba(scheme.secondaryContainer);
        ink = QColor::fromRgba(scheme.onSecondaryContainer);
        break;
    case Tone::Success:
        // The verdict green of the results page, the same in every theme.
        fill = QColor::fromRgba(ThemeController::instance().surfaces().success);
        ink = QColor::fromRgba(ThemeController::instance().surfaces().onSuccess);
        break;
    case Tone::Error:
        fill = QColor::fromRgba(scheme.error);
        ink = QColor::fromRgba(scheme.onError);
        break;
    }
    // DropZone goes on to draw its focus ring with the brush it set before, so the painter state
    // must come back unchanged.
    painter.save();
    const QRectF chip(topLeft, size(painter.font(), text, scale));
    painter.setRenderHint(QPainter::Antialiasing);
    QColor edge = QColor::fromRgba(scheme.outline);
    edge.setAlphaF(0.6);
    painter.setPen(QPen(edge, qMax<qreal>(1, scale)));
    painter.setBrush(fill);
    painter.drawRoundedRect(chip, radius * scale, radius * scale);
    painter.setFont(chipFont(painter.font(), scale));
    painter.setPen(ink);
    painter.drawText(chip, Qt::AlignCenter, text);
    painter.restore();
    // Half of the edge pen lies outside this rectangle.
    return chip;
}

} // namespace quizmoor::labelchip
