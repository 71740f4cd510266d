#include "gui/dragdrop/MappingSourceEntry.h"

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
    return QSize(metrics.horizontalAdvance(text()) + 28, metrics.height() + 20);
}

void MappingSourceEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isFaded())
        painter.setOpacity(0.35);
    const bool focused = hasFocus() || isHeld();
    const QColor border
        = focused ? QColor::fromRgba(ThemeController::instance().scheme().primary) : QColor(0x25, 0x63, 0xEB);
    painter.setPen(QPen(border, focused ? 2.5 : 1.5, isHeld() ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(m_floating ? QColor(0xE0, 0xF2, 0xFE) : QColor(0xEC, 0xFE, 0xFF));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    QFont bold = font();
    bold.setWeight(QFont::Black);
    painter.setFont(bold);
    painter.setPen(QColor(0x0F, 0x17, 0x2A));
    painter.drawText(rect().adjusted(14, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(bold).elidedText(text(), Qt::ElideRight, width() - 28));
}

} // namespace quizmoor
