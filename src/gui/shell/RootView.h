#pragma once

#include "gui/AppExport.h"
#include "platform/PlatformRegistry.h"

#include <QWidget>

class QVBoxLayout;

namespace quizmoor {

// The view the host installs in its window. It holds the platform services
// the host registers and, once the event loop runs, starts the application
// inside itself. Start-up is deferred so the host can finish registering
// the services first.
class QUIZMOOR_APP_EXPORT RootView : public QWidget {
    Q_OBJECT

public:
    explicit RootView(QWidget* parent = nullptr);

    PlatformRegistry& registry() { return m_registry; }
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

signals:
    void started();

private:
    PlatformRegistry m_registry;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace quizmoor
