/*
 * Draws a draggable row showing a source and, when set, its target; drag and key handling come
 * from DraggableItem. sizeHint and paintEvent use the same bold font and side margins, and the
 * faded and held flags of the base choose how the row looks.
 */
#include "gui/dragdrop/MappingSourceEntry.h"

#include "core/theme/CssColor.h"
#include "gui/shell/ThemeController.h"

#include <QPainter>

namespace quizmoor {

MappingSourceEntry::MappingSourceEntry(
    const QString& label, const std::optional<QString>& target, bool floating, QWidget* parent)
    : DraggableItem(parent)
    , m_label(label)
    , m_target(target)
    , m_floating(floating)
{
    setObjectName(QStringLiteral("mappingSource_") + label);
    setAccessibleName(QStringLiteral("Source ") + text());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(sizeHint().height());
}

QString MappingSourceEntry::text() const
{
    return m_target ? m_label + QStringLiteral(" → ") + *m_target : m_label;
}

QSize MappingSourceEntry::sizeHint() const
{
    QFont bold = font();
    bold.setWeight(QFont::Black);
    const QFontMetrics metrics(bold);
    // 28 is the 14 px margin on both sides in paintEvent, so the two must change together: an
    // advance of 100 gives a width of 128.
    return QSize(metrics.horizontalAdvance(text()) + 28, metrics.height() + 20);
}

void MappingSourceEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isFaded())
        painter.setOpacity(0.35);
    // A held row keeps the highlight even after focus has moved to a target; the dashes tell held
    // from merely focused.
    const bool focused = hasFocus() || isHeld();
    const Surfaces& surfaces = ThemeController::instance().surfaces();
    const QColor border
        = QColor::fromRgba(focused ? ThemeController::instance().scheme().primary : surfaces.sourceAccent);
    painter.setPen(QPen(border, focused ? 2.5 : 1.5, isHeld() ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(QColor::fromRgba(m_floating ? surfaces.chipFillRaised : surfaces.sourceFill));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    QFont bold = font();
    bold.setWeight(QFont::Black);
    painter.setFont(bold);
    painter.setPen(QColor::fromRgba(surfaces.slateInk));
    // Rows narrower than the hint lose the end of the text to an ellipsis.
    painter.drawText(rect().adjusted(14, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(bold).elidedText(text(), Qt::ElideRight, width() - 28));
}

} // namespace quizmoor
