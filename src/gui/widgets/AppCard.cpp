/*
 * Wraps one child in a frame that the application sheet's appCard rule paints, with equal padding
 * on all sides.
 */
#include "gui/widgets/AppCard.h"

#include <QVBoxLayout>

namespace quizmoor {

AppCard::AppCard(QWidget* child, int padding, QWidget* parent)
    : QFrame(parent)
    , m_child(child)
{
    setProperty("appCard", true);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(child);
}

} // namespace quizmoor
