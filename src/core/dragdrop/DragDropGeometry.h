#pragma once

// Drag-and-drop arithmetic: converting box rectangles between picture pixels
// and the scaled picture of the area editor or the exam, and the sizes of the
// exam canvas's two layouts. Widgets decode the picture and pass its size.

#include "core/dragdrop/DragDropBoxes.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quizmoor::dragdrop {

// Area editor: min(min(width, 820) / picture width, 420 / picture height).
// Small pictures are enlarged. 1 for an empty picture size.
double editorScale(double availableWidth, const QSizeF& pictureSize);

// The rectangle spanned by two corners, in either order.
QRectF normalisedRect(const QPointF& p, const QPointF& q);

// The box's unrounded coords times scale; the empty rectangle at the origin
// when the box has no position.
QRectF displayRect(const Box& box, double scale);

// A display rectangle back in picture pixels: each edge divided by scale,
// clamped to the picture, rounded halves away from zero, then ordered.
BoxCoords toOriginalCoords(const QRectF& rect, double scale, const QSizeF& pictureSize);

// The coords of a box drawn from start to current, or nothing when it is too
// small to keep: under 10 display pixels or under 5 picture pixels a side.
std::optional<BoxCoords> drawnBoxCoords(
    const QPointF& start, const QPointF& current, double scale, const QSizeF& pictureSize);

// The exam canvas is compact unless offered at least 1050 × 380. Infinite
// values count as large, NaN as small.
bool isCompact(double offeredWidth, double offeredHeight);

// Exam: min(width / picture width, height / picture height), clamped to
// 0.1 ... 1, so the exam never enlarges a picture.
double examScale(const QSizeF& space, const QSizeF& pictureSize);

// The rounded coords times scale.
QRectF scaledRect(const BoxCoords& coords, double scale);
std::optional<QRectF> scaledRect(const Box& box, double scale);

// The top-left corner of a source on the picture canvas: centred on the
// target the mapping gives it when that target exists and has a position,
// else at its own place. Nothing when the source has no position.
std::optional<QPointF> positionForSource(
    const Box& source, const QList<Box>& targets, const BoxMapping& mapping, double scale);

// Sources on one target are stacked this far apart (design pixels), enough
// to leave each one's label showing and a strip of it to grab.
inline constexpr double sourceStackStep = 20;

// Where a source lies in a stack of count sources on one target: the one at
// index (0 first, in the mapping's order) lies index × step further right
// and down than centred, the place positionForSource gives it. The whole
// stack moves back inside bounds when it would reach past them, so the boxes
// keep their distance; only a stack larger than bounds is pressed together
// at the far edge.
QPointF stackedPosition(const QPointF& centred, const QSizeF& boxSize, qsizetype index, qsizetype count,
    double step, const QRectF& bounds);

// The largest factor that fits content into space, keeping proportions.
double containScale(const QSizeF& content, const QSizeF& space);

// The picture canvas: the picture at the exam scale, shrunk further by fit
// when even that does not fit the space, and centred in the space.
struct PictureCanvasLayout {
    double scale = 1; // box rectangles are scaledRect(box, scale)
    QSizeF areaSize; // picture size × scale
    double fit = 1; // at most 1, applied to the whole area
    QRectF placed; // the area after fit, centred in the space
};
PictureCanvasLayout pictureCanvasLayout(const QSizeF& space, const QSizeF& pictureSize);

// The two-panel layout, for the space the canvas lays out in and the compact
// flag.
struct TwoPanelLayout {
    bool compact = false;
    bool wide = false; // width ≥ 760
    double sourcesPanelWidth = 0;
    double targetsPanelWidth = 0;
    double targetsPanelHeight = 0;
    double panelGap = 0; // between the panels in a row
    double lineGap = 10; // between rows when the panels wrap
    bool sideBySide = false; // both panels and their gap fit the width
    double textSize = 14; // target headings, "Drop here", source box text
};
TwoPanelLayout twoPanelLayout(const QSizeF& space, bool compact);

// A source box shows the picture cut out at its coords only with a picture
// and a rectangle with x1 < x2 and y1 < y2.
bool hasUsableCutOut(const std::optional<BoxCoords>& coords, bool hasPicture);

// The box's size: its fixed width and height when given, else its cut-out
// (or a text box of 300 × 44, compact 210 × 36) shrunk to at most 330 wide
// (compact 260), then at least 120 wide and 38 high (compact 32).
QSizeF sourceBoxSize(const std::optional<BoxCoords>& coords, bool hasPicture, bool compact,
    std::optional<double> fixedWidth = std::nullopt, std::optional<double> fixedHeight = std::nullopt);

// The part of the picture a source box shows: its coords clamped to the
// picture's bounds.
QRectF cropRect(const BoxCoords& coords, const QSizeF& pictureSize);

} // namespace quizmoor::dragdrop
