#include "host/MainWindow.h"

#include "gui/shell/AppShell.h"
#include "gui/shell/RootView.h"
#include "host/GeneratedPluginRegistrant.h"
#include "platform/WindowService.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace quizmoor {

MainWindow::MainWindow(PluginRegistrant registrant, QWidget* parent)
    : QMainWindow(parent)
    , m_registrant(registrant ? std::move(registrant) : PluginRegistrant(&RegisterGeneratedPlugins))
{
    setObjectName(QStringLiteral("mainWindow"));
    setGeometry(initialFrame());
    setWindowTitle(QStringLiteral("Quizmoor"));
}

void MainWindow::awakeFromNib()
{
    // The root view defers the application's start to the event loop, so the
    // services below are registered before their first use.
    m_root = new RootView;
    const QRect frame = geometry();
    setCentralWidget(m_root);
    setGeometry(frame);
    // The application shows the window once it has started.
    connect(m_root, &RootView::started, this,
        [this] { QTimer::singleShot(0, this, &MainWindow::waitForFirstFrame); });
    m_registrant(*m_root);
}

void MainWindow::openFile(const QString& path)
{
    m_pending << path;
    openPending();
}

void MainWindow::bringToFront()
{
    if (!m_root)
        return;
    if (auto* window = m_root->registry().get<WindowService>())
        window->focus();
}

void MainWindow::waitForFirstFrame()
{
    QWindow* handle = windowHandle();
    if (!handle)
        return;
    if (handle->isExposed()) {
        m_drawn = true;
        openPending();
    } else {
        handle->installEventFilter(this);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* handle = windowHandle();
    if (watched == handle && event->type() == QEvent::Expose && handle->isExposed() && !m_drawn) {
        handle->removeEventFilter(this);
        m_drawn = true;
        // The window draws on this event; the files open after that frame.
        QTimer::singleShot(0, this, &MainWindow::openPending);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::openPending()
{
    AppShell* shell = m_root ? m_root->findChild<AppShell*>() : nullptr;
    if (!m_drawn || !shell)
        return;
    for (const QString& path : std::exchange(m_pending, {}))
        shell->openFile(path);
}

} // namespace quizmoor
