#include "host/MainWindow.h"

#include "gui/shell/RootView.h"
#include "host/GeneratedPluginRegistrant.h"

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
    m_registrant(*m_root);
}

} // namespace quizmoor
