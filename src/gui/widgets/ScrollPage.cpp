/*
 * Puts one content widget with a vertical layout inside a scroll area; addWidget appends to it in
 * call order, and finish goes last, since its stretch would separate anything added later from the
 * rest.
 */
#include "gui/widgets/ScrollPage.h"

#include <QVBoxLayout>

namespace quizmoor {

ScrollPage::ScrollPage(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("scrollContent"));
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(24, 8, 24, 24);
    m_layout->setSpacing(16);
    setWidget(content);
}

void ScrollPage::addWidget(QWidget* widget)
{
    m_layout->addWidget(widget);
}

void ScrollPage::finish()
{
    m_layout->addStretch(1);
}

} // namespace quizmoor
