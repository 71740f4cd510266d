#include "gui/shell/MobileExamShell.h"

#include "gui/shell/AppMain.h"
#include "gui/shell/AppShell.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quizmoor {

MobileExamShell::MobileExamShell(AppShell* shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("mobileExamShell"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
    configurePlatformWindowMode();
}

void MobileExamShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    configurePlatformWindowMode();
}

void MobileExamShell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ScreenChangeInternal)
        configurePlatformWindowMode();
}

} // namespace quizmoor
