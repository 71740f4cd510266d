/*
 * Joins a label and a Switch in one row; the Switch holds the state, so a click on the row and one
 * on the switch both end in its toggled signal, which the row passes on.
 */
#include "gui/widgets/SwitchRow.h"

#include "gui/widgets/Switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace quizmoor {

SwitchRow::SwitchRow(const QString& label, bool checked, QWidget* parent)
    : QWidget(parent)
    , m_switch(new Switch(this))
{
    auto* text = new QLabel(label, this);
    text->setStyleSheet(QStringLiteral("font-size: 15px;"));
    m_switch->setChecked(checked);
    m_switch->setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(48);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(text, 1);
    layout->addWidget(m_switch);

    // Connected after setChecked, so the initial state emits nothing from the row.
    connect(m_switch, &Switch::toggled, this, &SwitchRow::toggled);
}

bool SwitchRow::isChecked() const
{
    return m_switch->isChecked();
}

void SwitchRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The switch handles its own clicks, so they do not toggle a second time here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_switch->toggle();
    QWidget::mouseReleaseEvent(event);
}

} // namespace quizmoor
