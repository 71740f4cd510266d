/*
 * Fills itself with the shell and calls configurePlatformWindowMode() on construction, on resize
 * and when its window moves to another screen.
 */
#include "gui/shell/MobileExamShell.h"

#include "gui/shell/AppMain.h"
#include "gui/shell/AppShell.h"

#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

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

void MobileExamShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The top-level window exists once shown; a move to another screen
    // changes the metrics as a resize does.
    QWindow* handle = window()->windowHandle();
    // Later shows with the same window stop here, or each would add another connection.
    if (!handle || handle == m_watchedWindow)
        return;
    // m_watchedWindow is a QPointer and turns null if the old window is destroyed, so only a live
    // one is disconnected.
    if (m_watchedWindow)
        disconnect(m_watchedWindow, nullptr, this, nullptr);
    m_watchedWindow = handle;
    connect(handle, &QWindow::screenChanged, this, [] { configurePlatformWindowMode(); });
}

} // namespace quizmoor
