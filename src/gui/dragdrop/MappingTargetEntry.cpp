/*
 * Shows one target with its heading, a chip per source and, when it has none, a hint to drop one.
 * setSources rebuilds the chips from the full list and remakes the tab order. A chip's delete
 * button only emits removeRequested; the chip goes when setSources is called with a list that
 * lacks it. Hover and focus come from DropTarget and show in paintEvent as background and border.
 */
#include "gui/dragdrop/MappingTargetEntry.h"

#include "core/theme/CssColor.h"
#include "gui/shell/ThemeController.h"
#include "gui/widgets/FlowLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quizmoor {

MappingTargetEntry::MappingTargetEntry(const QString& label, QWidget* parent)
    : DropTarget(label, label, 1.0, parent)
{
    setObjectName(QStringLiteral("mappingTarget_") + label);
    setMinimumHeight(54);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(6);
    auto* heading = new QLabel(label, this);
    // Without this, a label that looks like HTML would be rendered as rich text.
    heading->setTextFormat(Qt::PlainText);
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    heading->setStyleSheet(QStringLiteral("font-weight: 900; color: %1;").arg(css::color(surfaces.slateInk)));
    column->addWidget(heading);
    // Chips sit in a widget of their own, so setSources can clear its direct children without
    // touching the heading or the hint.
    m_chips = new QWidget(this);
    m_flow = new FlowLayout(6, m_chips);
    column->addWidget(m_chips);
    m_empty = new QLabel(QStringLiteral("Drop source here"), this);
    m_empty->setObjectName(QStringLiteral("dropSourceHere"));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(css::color(surfaces.onAmberMuted)));
    column->addWidget(m_empty);
}

void MappingTargetEntry::setSources(const QStringList& sources)
{
    m_sources = sources;
    // Chips go later: a chip's own delete button may be what asked for this.
    for (QWidget* chip : m_chips->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Frees the chip's place in the flow at once; the hidden widget lives until the event loop
        // deletes it.
        m_flow->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    const ColorScheme& scheme = ThemeController::instance().scheme();
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    const QString primary = css::color(scheme.primary);
    // Chains Tab from this entry through the delete buttons in list order: with sources A and B it
    // goes entry, A's button, B's button.
    QWidget* previous = this;
    for (const QString& source : sources) {
        auto* chip = new QWidget(m_chips);
        chip->setObjectName(QStringLiteral("mappingChip_") + source);
        chip->setAttribute(Qt::WA_StyledBackground);
        // Selected by a property, not by its name: the label is the author's
        // text and never goes into a style sheet.
        chip->setProperty("mappingChip", true);
        chip->setStyleSheet(QStringLiteral("QWidget[mappingChip=\"true\"] { background: %1;"
                                           " border: 1px solid %2; border-radius: 12px; }")
                                .arg(css::color(surfaces.chipFill), css::color(surfaces.chipBorder)));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 2, 4, 2);
        row->setSpacing(4);
        auto* text = new QLabel(source, chip);
        text->setTextFormat(Qt::PlainText);
        text->setStyleSheet(
            QStringLiteral("font-weight: 700; color: %1; border: none;").arg(css::color(surfaces.slateInk)));
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("deleteChip_") + source);
        remove->setText(QStringLiteral("×"));
        remove->setAccessibleName(QStringLiteral("Remove ") + source + QStringLiteral(" from ") + label());
        remove->setToolTip(remove->accessibleName());
        remove->setCursor(Qt::PointingHandCursor);
        // Tab focus only, so clicking the button does not move the keyboard focus to it.
        remove->setFocusPolicy(Qt::TabFocus);
        remove->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; font-size: 15px;"
                           " font-weight: 700; color: %1; padding: 0 4px; border-radius: 9px; }"
                           "QToolButton:hover, QToolButton:focus { background: %2; color: %3; }")
                .arg(css::color(surfaces.slateMuted), primary, css::color(scheme.onPrimary)));
        // source is captured by value, since the loop variable refers into a list that may be gone
        // when the click comes.
        connect(remove, &QToolButton::clicked, this, [this, source] { emit removeRequested(source); });
        row->addWidget(text);
        row->addWidget(remove);
        m_flow->addWidget(chip);
        chip->show();
        setTabOrder(previous, remove);
        previous = remove;
    }
    // One of the two is hidden, so the hint gives way to the chips with the first source.
    m_chips->setVisible(!sources.isEmpty());
    m_empty->setVisible(sources.isEmpty());
}

void MappingTargetEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    // Hover sets only the fill and focus only the border, so both can show at once.
    painter.setBrush(QColor::fromRgba(isHovered() ? surfaces.amberContainerHover : surfaces.slatePanel));
    const QColor border
        = QColor::fromRgba(hasFocus() ? ThemeController::instance().scheme().primary : surfaces.amber);
    painter.setPen(QPen(border, 2));
    // The inset of 1 is half the pen width of 2, which keeps the whole border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

} // namespace quizmoor
