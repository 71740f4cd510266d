/*
 * Wraps content in a scroll area that takes ownership of it and resizes it along with the
 * viewport.
 */
#include "gui/widgets/PlainScrollArea.h"

#include <QScrollArea>

namespace quizmoor {

QScrollArea* plainScrollArea(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns the content's background filling on.
    content->setAutoFillBackground(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("scrollContent"));
    return scroll;
}

} // namespace quizmoor
