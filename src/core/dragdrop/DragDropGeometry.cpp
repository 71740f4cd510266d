/*
 * Converts box rectangles between picture pixels and display coordinates, and works out the sizes
 * of the exam's layouts. In the editor, editorScale gives the factor, displayRect applies it to
 * stored boxes, and drawnBoxCoords takes a drag back to picture pixels through toOriginalCoords.
 * In the exam, pictureCanvasLayout chooses the scale, scaledRect and positionForSource place boxes
 * with it, and stackedPosition spreads sources that share a target. No state is kept, so callers
 * must pass the same scale in both directions.
 */
#include "core/dragdrop/DragDropGeometry.h"

#include <algorithm>
#include <cmath>

namespace quizmoor::dragdrop {

namespace {

bool isEmptySize(const QSizeF& size)
{
    // Written as negated comparisons so that NaN counts as empty, like zero and negative sizes.
    // Callers rely on this before dividing by the size.
    return !(size.width() > 0) || !(size.height() > 0);
}

// One edge of a drawn rectangle in whole picture pixels inside 0 ... limit.
int pictureEdge(double displayEdge, double scale, double limit)
{
    double value = displayEdge / scale;
    // 0 / 0 gives NaN, which clamp would pass on to the undefined conversion to int. An infinite
    // quotient needs no such care, as clamp brings it to an end of the range.
    if (std::isnan(value))
        value = 0;
    return int(std::round(std::clamp(value, 0.0, std::max(limit, 0.0))));
}

// One axis of stackedPosition.
double stackedEdge(
    double centred, double size, qsizetype index, qsizetype count, double step, double low, double high)
{
    const double span = size + double(std::max<qsizetype>(count - 1, 0)) * step;
    // Moves the whole stack back so that its last box still fits. Three boxes of 100 with step 20
    // span 140; in bounds 0 ... 500 a centred place of 400 becomes 360, and the boxes lie at 360,
    // 380 and 400.
    const double start = std::max(low, std::min(centred, high - span));
    // Takes effect when the stack is larger than the bounds: in 0 ... 120 the same boxes lie at 0,
    // 20 and 20. The outer max lets the low edge win when even one box is too large.
    return std::max(low, std::min(start + double(index) * step, high - size));
}

} // namespace

double editorScale(double availableWidth, const QSizeF& pictureSize)
{
    if (isEmptySize(pictureSize))
        return 1;
    // A 1640 × 600 picture offered a width of 1000 gets min(820 / 1640, 420 / 600) = 0.5; a 100 ×
    // 100 one is enlarged 4.2 times.
    return std::min(std::min(availableWidth, 820.0) / pictureSize.width(), 420.0 / pictureSize.height());
}

QRectF normalisedRect(const QPointF& p, const QPointF& q)
{
    // A drag up or to the left would otherwise give a negative width or height, which
    // drawnBoxCoords would reject as too small.
    return QRectF(QPointF(std::min(p.x(), q.x()), std::min(p.y(), q.y())),
        QPointF(std::max(p.x(), q.x()), std::max(p.y(), q.y())));
}

QRectF displayRect(const Box& box, double scale)
{
    const auto raw = rawCoords(box);
    if (!raw)
        return QRectF();
    // Unrounded, unlike scaledRect: an edge at 10.5 is drawn at 21 for scale 2, where scaledRect
    // gives 22.
    const auto [x1, y1, x2, y2] = *raw;
    return QRectF(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
}

BoxCoords toOriginalCoords(const QRectF& rect, double scale, const QSizeF& pictureSize)
{
    // At scale 0.5 on a picture 800 wide, edges at -10 and 500 become -20 and 1000, then 0 and 800
    // after clamping.
    const int left = pictureEdge(rect.left(), scale, pictureSize.width());
    const int right = pictureEdge(rect.right(), scale, pictureSize.width());
    const int top = pictureEdge(rect.top(), scale, pictureSize.height());
    const int bottom = pictureEdge(rect.bottom(), scale, pictureSize.height());
    return BoxCoords { std::min(left, right), std::min(top, bottom), std::max(left, right),
        std::max(top, bottom) };
}

std::optional<BoxCoords> drawnBoxCoords(
    const QPointF& start, const QPointF& current, double scale, const QSizeF& pictureSize)
{
    const QRectF rect = normalisedRect(start, current);
    if (rect.width() < 10 || rect.height() < 10)
        return std::nullopt;
    const BoxCoords coords = toOriginalCoords(rect, scale, pictureSize);
    // Needed besides the display check: at scale 4 a drag of 12 covers only 3 picture pixels. It
    // also drops rectangles that clamping has shrunk because they lie mostly outside the picture.
    if (coords.x2 - coords.x1 < 5 || coords.y2 - coords.y1 < 5)
        return std::nullopt;
    return coords;
}

bool isCompact(double offeredWidth, double offeredHeight)
{
    return !(offeredWidth >= 1050 && offeredHeight >= 380);
}

double examScale(const QSizeF& space, const QSizeF& pictureSize)
{
    if (isEmptySize(pictureSize))
        return 1;
    const double s = std::min(space.width() / pictureSize.width(), space.height() / pictureSize.height());
    // Because of this floor the scaled picture can still be larger than the space;
    // pictureCanvasLayout makes up for that with fit.
    if (!(s >= 0.1)) // also NaN
        return 0.1;
    return std::min(s, 1.0);
}

QRectF scaledRect(const BoxCoords& coords, double scale)
{
    return QRectF(
        QPointF(coords.x1 * scale, coords.y1 * scale), QPointF(coords.x2 * scale, coords.y2 * scale));
}

std::optional<QRectF> scaledRect(const Box& box, double scale)
{
    const auto c = coords(box);
    if (!c)
        return std::nullopt;
    return scaledRect(*c, scale);
}

std::optional<QPointF> positionForSource(
    const Box& source, const QList<Box>& targets, const BoxMapping& mapping, double scale)
{
    const auto own = scaledRect(source, scale);
    if (!own)
        return std::nullopt;
    if (const auto targetLabel = targetOf(mapping, label(source))) {
        if (const Box* target = boxByLabel(targets, *targetLabel)) {
            if (const auto zone = scaledRect(*target, scale)) {
                // A source of 100 × 40 on a zone centred at (300, 200) gets (250, 180). Sources of
                // equal size on one target all get the same point, which stackedPosition then
                // spreads.
                const QPointF centre = zone->center();
                return QPointF(centre.x() - own->width() / 2, centre.y() - own->height() / 2);
            }
        }
    }
    return own->topLeft();
}

QPointF stackedPosition(const QPointF& centred, const QSizeF& boxSize, qsizetype index, qsizetype count,
    double step, const QRectF& bounds)
{
    // Each axis is limited on its own, so a stack that reaches past the right edge moves left
    // without also moving up.
    return QPointF(
        stackedEdge(centred.x(), boxSize.width(), index, count, step, bounds.left(), bounds.right()),
        stackedEdge(centred.y(), boxSize.height(), index, count, step, bounds.top(), bounds.bottom()));
}

double containScale(const QSizeF& content, const QSizeF& space)
{
    if (isEmptySize(content))
        return 1;
    // Can exceed 1, so callers that must not enlarge cap it themselves. Negative space gives 0
    // instead of a mirrored scale.
    return std::max(0.0, std::min(space.width() / content.width(), space.height() / content.height()));
}

PictureCanvasLayout pictureCanvasLayout(const QSizeF& space, const QSizeF& pictureSize)
{
    PictureCanvasLayout layout;
    layout.scale = examScale(space, pictureSize);
    layout.areaSize = pictureSize * layout.scale;
    // A 10000 × 5000 picture in a 500 × 500 space gets scale 0.1 and an area of 1000 × 500; fit
    // 0.5 then shows it as 500 × 250, placed at (0, 125).
    layout.fit = std::min(containScale(layout.areaSize, space), 1.0);
    const QSizeF shown = layout.areaSize * layout.fit;
    layout.placed
        = QRectF(QPointF((space.width() - shown.width()) / 2, (space.height() - shown.height()) / 2), shown);
    return layout;
}

TwoPanelLayout twoPanelLayout(const QSizeF& space, bool compact)
{
    const double w = space.width();
    const double h = space.height();
    TwoPanelLayout layout;
    layout.compact = compact;
    layout.wide = w >= 760;
    layout.panelGap = compact ? 10 : 18;
    layout.textSize = compact ? 12 : 14;
    if (layout.wide) {
        layout.sourcesPanelWidth = std::max((compact ? 0.43 : 0.38) * w, 250.0);
        // The width held back, 34 or compact 22, is more than panelGap, so wide panels fit in one
        // row: for w = 1000, not compact, 380 + 18 + 586 = 984.
        layout.targetsPanelWidth = std::max(w - layout.sourcesPanelWidth - (compact ? 22 : 34), 300.0);
        layout.targetsPanelHeight = std::max(h - 24, 160.0);
    } else {
        layout.sourcesPanelWidth = w - 12;
        layout.targetsPanelWidth = w - 12;
        layout.targetsPanelHeight = std::max(0.54 * h, 190.0);
    }
    layout.sideBySide = layout.sourcesPanelWidth + layout.panelGap + layout.targetsPanelWidth <= w;
    return layout;
}

bool hasUsableCutOut(const std::optional<BoxCoords>& coords, bool hasPicture)
{
    // The strict comparisons keep the natural width above zero, which sourceBoxSize divides by.
    return hasPicture && coords && coords->x1 < coords->x2 && coords->y1 < coords->y2;
}

QSizeF sourceBoxSize(const std::optional<BoxCoords>& coords, bool hasPicture, bool compact,
    std::optional<double> fixedWidth, std::optional<double> fixedHeight)
{
    const bool cutOut = hasUsableCutOut(coords, hasPicture);
    const double naturalWidth = cutOut ? coords->x2 - coords->x1 : (compact ? 210 : 300);
    const double naturalHeight = cutOut ? coords->y2 - coords->y1 : (compact ? 36 : 44);
    // Both sides shrink by the width's factor: a 660 × 100 cut-out becomes 330 × 50. The minimums
    // below ignore proportions, so 60 × 20 becomes 120 × 38. A fixed width leaves this factor, and
    // so the height, unchanged.
    const double fit = std::min((compact ? 260 : 330) / naturalWidth, 1.0);
    const double width = fixedWidth ? *fixedWidth : std::max(naturalWidth * fit, 120.0);
    const double height = fixedHeight ? *fixedHeight : std::max(compact ? 32.0 : 38.0, naturalHeight * fit);
    return QSizeF(width, height);
}

QRectF cropRect(const BoxCoords& coords, const QSizeF& pictureSize)
{
    // Coords (-10, 20) to (50, 80) on a 40 × 100 picture give (0, 20) to (40, 80); a box wholly
    // outside the picture gives an empty rectangle.
    return scaledRect(coords, 1).intersected(QRectF(QPointF(0, 0), pictureSize));
}

} // namespace quizmoor::dragdrop
