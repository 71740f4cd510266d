/*
 * Lays out a drop target as a heading above an inner area, and fills that area with one chip per
 * placed source. The owner hands over the full list of boxes through setPlaced, which discards the
 * old chips and wraps each box anew with a close button. Pressing such a button merely emits
 * removeRequested; the tile keeps showing the source until setPlaced is called again. The chip
 * list is the one record of what is placed, and placedLabels reads the labels back from it.
 */
#include "gui/dragdrop/TargetTile.h"

#include "core/theme/CssColor.h"
#include "gui/dragdrop/LabelChip.h"
#include "gui/dragdrop/SourceMoveBox.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/FlowLayout.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace quizmoor {

namespace { } // namespace

TargetTile::TargetTile(
    const QString& label, const QString& displayText, bool compact, qreal scale, QWidget* parent)
    : DropTarget(label, displayText, scale, parent)
    , m_compact(compact)
{
    // Each length is rounded on its own. At scale 1.5 a margin of 9 becomes 14 and one of 7
    // becomes 11.
    auto px = [scale](qreal v) { return int(std::lround(v * scale)); };
    const int textSize = px(compact ? 12 : 14);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(9), px(7), px(9), px(9));
    column->setSpacing(px(5));
    auto* heading = new QLabel(displayText, this);
    heading->setObjectName(QStringLiteral("targetHeading"));
    // Target text is shown literally, so characters that look like markup stay visible.
    heading->setTextFormat(Qt::PlainText);
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 900;")
                               .arg(css::color(surfaces.slateInk))
                               .arg(textSize));
    column->addWidget(heading);

    m_inner = new QWidget(this);
    m_inner->setObjectName(QStringLiteral("targetInner"));
    m_inner->setAttribute(Qt::WA_StyledBackground);
    // The selector names this widget, so the background and rounded corners do not spread to the
    // labels and chips inside it.
    m_inner->setStyleSheet(QStringLiteral("QWidget#targetInner { background: %1; border-radius: %2px; }")
                               .arg(css::rgba(surfaces.hintFill, 191))
                               .arg(px(4)));
    auto* innerColumn = new QVBoxLayout(m_inner);
    innerColumn->setContentsMargins(px(6), px(6), px(6), px(6));
    m_flow = new FlowLayout(px(4));
    innerColumn->addLayout(m_flow);
    m_empty = new QLabel(QStringLiteral("Drop here"), m_inner);
    m_empty->setObjectName(QStringLiteral("dropHere"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 700;")
                               .arg(css::color(surfaces.onAmberMuted))
                               .arg(textSize));
    // The stretch lets the hint fill the area while it is empty; setPlaced hides it as soon as
    // there is a box.
    innerColumn->addWidget(m_empty, 1);
    column->addWidget(m_inner, 1);
    setObjectName(QStringLiteral("dropTarget_") + label);
}

// Takes over the box by making it a child of the new chip, so the box is deleted together with the
// chip.
QWidget* TargetTile::chipFor(SourceMoveBox* box)
{
    // The box with its close button riding on its top-right corner.
    auto* chip = new QWidget(m_inner);
    chip->setObjectName(QStringLiteral("placedSource_") + box->label());
    box->setParent(chip);
    box->move(0, 0);
    chip->setFixedSize(box->size());
    // Never below 12 pixels, so the button can still be hit when the canvas is scaled down. Scale
    // 1 gives 18, while scale 0.5 would give 9 and is raised to 12.
    const int side = qMax(12, int(std::lround(18 * scale())));
    auto* close = new QToolButton(chip);
    close->setObjectName(QStringLiteral("removeSource_") + box->label());
    close->setText(QStringLiteral("×"));
    // The visible text is the same cross on every chip, so the spoken name says which source
    // leaves which target.
    close->setAccessibleName(QStringLiteral("Remove ") + box->label() + QStringLiteral(" from ") + label());
    close->setToolTip(close->accessibleName());
    close->setCursor(Qt::PointingHandCursor);
    // Tab can reach the button, but clicking it does not take the keyboard focus.
    close->setFocusPolicy(Qt::TabFocus);
    close->setFixedSize(side, side);
    // Each arg call fills the lowest markers still open, so the order of the calls must follow the
    // numbering. A side of 18 gives radius 3 and font size 14; a side of 12 gives 2 and 9.
    close->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; color: %2; border: none;"
                       " border-radius: %3px; font-size: %4px; font-weight: 700; padding: 0; }"
                       "QToolButton:focus { background: %5; color: %6; }")
            .arg(css::color(ThemeController::instance().surfaces().slateBadge),
                css::color(ThemeController::instance().surfaces().onSlateBadge))
            .arg(qMax(2, side / 6))
            .arg(qMax(9, side - 4))
            .arg(css::color(ThemeController::instance().scheme().primary),
                css::color(ThemeController::instance().scheme().onPrimary)));
    close->move(box->width() - side, 0);
    // The connection keeps its own copy of the label and so does not depend on the box pointer.
    const QString source = box->label();
    connect(close, &QToolButton::clicked, this, [this, source] { emit removeRequested(source); });
    return chip;
}

// The old chips are deleted later, from the event loop. A box that is passed in again is therefore
// moved into its new chip before the old one goes, and survives.
void TargetTile::setPlaced(const QList<SourceMoveBox*>& boxes)
{
    for (QWidget* chip : std::as_const(m_chips)) {
        m_flow->removeWidget(chip);
        // Deferred deletion would leave the old chip visible beside the new ones until the event
        // loop runs.
        chip->hide();
        // A chip's own close button may be what asked for this.
        chip->deleteLater();
    }
    m_chips.clear();
    for (SourceMoveBox* box : boxes) {
        QWidget* chip = chipFor(box);
        m_flow->addWidget(chip);
        chip->show();
        m_chips << chip;
    }
    m_empty->setVisible(boxes.isEmpty());
    // Keyboard order: the tile, then the close buttons inside it.
    QWidget* previous = this;
    // Links the tile to the first button and each button to the next, following the order of the
    // list passed in.
    for (QWidget* chip : std::as_const(m_chips)) {
        if (auto* close = chip->findChild<QToolButton*>()) {
            setTabOrder(previous, close);
            previous = close;
        }
    }
}

QStringList TargetTile::placedLabels() const
{
    QStringList labels;
    for (const QWidget* chip : m_chips) {
        if (const auto* box = chip->findChild<SourceMoveBox*>())
            labels << box->label();
    }
    return labels;
}

void TargetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = 3 * scale();
    const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    painter.setBrush(QColor::fromRgba(isHovered() ? surfaces.amberContainerHover : surfaces.amberTile));
    const bool focused = hasFocus();
    // Focus changes the colour of the border but not its width, so nothing shifts when the tile
    // gains or loses it.
    painter.setPen(QPen(
        QColor::fromRgba(focused ? ThemeController::instance().scheme().primary : surfaces.amber), border));
    painter.drawRoundedRect(frame, 6 * scale(), 6 * scale());
    // The heading shows the display text; the label the answer names goes
    // in the top-right corner when it says something else.
    if (displayText() != label()) {
        // Measured before painting because the chip is placed by its right edge. At scale 1, a
        // tile 200 wide and a chip 30 wide give x = 200 - 3 - 4 - 30 = 163 and y = 7.
        const QSizeF chip = labelchip::size(painter.font(), label(), scale());
        labelchip::paint(painter,
            QPointF(width() - border - 4 * scale() - chip.width(), border + 4 * scale()), label(),
            labelchip::Tone::Tonal, scale());
    }
}

} // namespace quizmoor
