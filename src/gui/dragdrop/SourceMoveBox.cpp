/*
 * Builds and paints one source box whose content, size and label visibility are settled once in
 * the constructor. Later calls change just the tag or the reveal, and both ask for a repaint
 * without touching the size. Painting goes from back to front: fill, clipped content, outline,
 * corner chips, then the tag. Lengths are design pixels multiplied by the look's scale at the
 * point of use. Key presses change nothing here; they become a signal for the owner to act on.
 */
#include "gui/dragdrop/SourceMoveBox.h"

#include "core/dragdrop/DragDropGeometry.h"
#include "core/theme/CssColor.h"
#include "gui/dragdrop/LabelChip.h"
#include "gui/shell/ThemeController.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quizmoor {

namespace { } // namespace

SourceMoveBox::SourceMoveBox(const Box& box, const QImage& picture, const QImage& readyCut,
    std::optional<dragdrop::BoxCoords> coords, const QString& displayText, const std::optional<QString>& tag,
    const Look& look, QWidget* parent)
    : DraggableItem(parent)
    , m_label(dragdrop::label(box))
    , m_text(displayText)
    , m_tag(tag)
    , m_look(look)
    , m_readyCut(readyCut)
{
    // This test guards the dereference of coords below. When it fails, m_crop stays null and
    // paintEvent falls through to the ready-cut picture or the text.
    const bool usable = dragdrop::hasUsableCutOut(coords, !picture.isNull());
    if (usable)
        m_crop = ImageCropPainter(picture, dragdrop::cropRect(*coords, QSizeF(picture.size())));
    const QSizeF size
        = dragdrop::sourceBoxSize(coords, !picture.isNull(), look.compact, look.fixedWidth, look.fixedHeight);
    // Rounded to whole widget pixels and kept at 1 or more, so a tiny scale cannot give an empty
    // widget. A width of 101 design pixels at scale 0.5 becomes 51.
    m_size = QSize(qMax(1, int(std::lround(size.width() * look.scale))),
        qMax(1, int(std::lround(size.height() * look.scale))));
    setFixedSize(m_size);
    setAttribute(Qt::WA_Hover);
    // Label A with text Paris is announced as "Source A: Paris"; when the text is empty or equals
    // the label, just "Source A" is left.
    setAccessibleName(QStringLiteral("Source ") + m_label
        + (m_text != m_label && !m_text.isEmpty() ? QStringLiteral(": ") + m_text : QString()));
    setToolTip(m_text);
    m_showsLabel = usable || !readyCut.isNull() || m_text != m_label;
    // Keyboard focus shows as the application's ring, around the corners.
    setProperty("focusRing", true);
    // Must match the corner radius used in paintEvent, or the ring would not follow the drawn
    // outline.
    setProperty("focusRadius", int(std::lround(4 * look.scale)));
    // The dragged copy sits under the pointer, so mouse events have to pass through it to reach
    // the widgets below.
    if (look.dragging)
        setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SourceMoveBox::setTag(const std::optional<QString>& tag)
{
    if (m_tag == tag)
        return;
    m_tag = tag;
    update();
}

void SourceMoveBox::setReveal(const std::optional<dragdrop::Reveal>& reveal)
{
    if (m_reveal == reveal)
        return;
    m_reveal = reveal;
    update();
}

// With a target T2 the text is "→ T2" whatever the verdict. Without a target, a wrong verdict
// gives "→ none" and other verdicts give an empty string, which paintEvent takes as no chip.
QString SourceMoveBox::revealText() const
{
    if (!m_reveal)
        return QString();
    // A source the answer leaves off is revealed only where it was placed.
    if (!m_reveal->target)
        return m_reveal->verdict == dragdrop::Reveal::Verdict::Wrong ? QStringLiteral("→ none") : QString();
    return QStringLiteral("→ ") + *m_reveal->target;
}

void SourceMoveBox::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeats are swallowed but not signalled, so holding the key down asks to take back one
    // box rather than a run of them.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        event->accept();
        if (!event->isAutoRepeat())
            emit takeBackRequested();
        return;
    }
    DraggableItem::keyPressEvent(event);
}

void SourceMoveBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isFaded())
        painter.setOpacity(0.25);
    const qreal border = 1.3 * m_look.scale;
    // A pen is centred on its path, so moving the frame in by half the border keeps the whole
    // stroke inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const qreal radius = 4 * m_look.scale;
    QPainterPath outline;
    outline.addRoundedRect(frame, radius, radius);
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    painter.fillPath(
        outline, QColor::fromRgba(m_look.dragging ? surfaces.chipFillRaised : surfaces.sourceFill));

    // The clip rounds off the corners of the picture. It is undone by the restore before the
    // outline is drawn, as it would otherwise cut away the outer half of that stroke.
    painter.save();
    painter.setClipPath(outline);
    if (!m_crop.isNull()) {
        m_crop.paint(painter, frame);
    } else if (!m_readyCut.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(frame, m_readyCut);
    } else {
        QFont font = this->font();
        // Font pixel sizes must be above zero, hence the lower bound at very small scales.
        font.setPixelSize(qMax(1, int(std::lround((m_look.compact ? 12 : 14) * m_look.scale))));
        font.setWeight(QFont::Black);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(ThemeController::instance().surfaces().slateInk));
        const QRectF textArea = frame.adjusted(8 * m_look.scale, 0, -8 * m_look.scale, 0);
        painter.drawText(textArea, Qt::AlignCenter,
            QFontMetrics(font).elidedText(m_text, Qt::ElideRight, int(textArea.width())));
    }
    painter.restore();

    const ColorScheme& scheme = ThemeController::instance().scheme();
    painter.setPen(isHeld()
            ? QPen(QColor::fromRgba(scheme.primary), 2.5 * m_look.scale, Qt::DashLine)
            : QPen(QColor::fromRgba(ThemeController::instance().surfaces().slateMuted), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    // Top-left, where a stack of sources leaves each one showing.
    const qreal inset = 3 * m_look.scale;
    // The reveal chip follows the label chip on the same row. At scale 1 a label chip ending at x
    // 20 puts the next one at 23; with no label chip it starts at 3.
    QPointF chipAt(inset, inset);
    if (m_showsLabel) {
        const QRectF chip = labelchip::paint(painter, chipAt, m_label, labelchip::Tone::Tonal, m_look.scale);
        chipAt.setX(chip.right() + inset);
    }
    if (const QString revealed = revealText(); !revealed.isEmpty()) {
        labelchip::Tone tone = labelchip::Tone::Tonal;
        if (m_reveal->verdict == dragdrop::Reveal::Verdict::Right)
            tone = labelchip::Tone::Success;
        else if (m_reveal->verdict == dragdrop::Reveal::Verdict::Wrong)
            tone = labelchip::Tone::Error;
        labelchip::paint(painter, chipAt, revealed, tone, m_look.scale);
    }

    if (m_tag) {
        QFont font = this->font();
        font.setPixelSize(qMax(1, int(std::lround(10 * m_look.scale))));
        font.setWeight(QFont::ExtraBold);
        painter.setFont(font);
        const QString tag = QStringLiteral("→ ") + *m_tag;
        const QFontMetrics metrics(font);
        // Anchored to the bottom-right corner. At scale 1, in a box 100 by 60 with text 30 wide
        // and 12 high, the rectangle starts at (62, 46) and measures 34 by 12, leaving 4 pixels to
        // the right and 2 below.
        const QRectF tagRect(width() - 4 * m_look.scale - metrics.horizontalAdvance(tag) - 4 * m_look.scale,
            height() - 2 * m_look.scale - metrics.height(), metrics.horizontalAdvance(tag) + 4 * m_look.scale,
            metrics.height());
        // A light backing keeps the tag readable over a picture.
        painter.setPen(Qt::NoPen);
        const Surfaces& surfaces = ThemeController::instance().surfaces();
        QColor backing = QColor::fromRgba(surfaces.hintFill);
        backing.setAlpha(200);
        painter.setBrush(backing);
        painter.drawRoundedRect(tagRect, 3 * m_look.scale, 3 * m_look.scale);
        painter.setPen(QColor::fromRgba(surfaces.slateInk));
        painter.drawText(tagRect, Qt::AlignCenter, tag);
    }
}

} // namespace quizmoor
