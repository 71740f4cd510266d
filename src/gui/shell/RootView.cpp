/*
 * Hosts one content widget in a margin-free layout and runs appMain() from a zero timer, then
 * emits started().
 */
#include "gui/shell/RootView.h"

#include "gui/shell/AppMain.h"

#include <QTimer>
#include <QVBoxLayout>

namespace quizmoor {

RootView::RootView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("rootView"));
    setAttribute(Qt::WA_StyledBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    QTimer::singleShot(0, this, [this] {
        appMain(*this);
        emit started();
    });
}

void RootView::setContent(QWidget* content)
{
    // deleteLater() lets the old content finish a handler that is replacing it.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    m_layout->addWidget(content);
}

} // namespace quizmoor
