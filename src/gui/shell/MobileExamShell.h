#pragma once

#include <QPointer>
#include <QWidget>

class QWindow;

namespace quizmoor {

class AppShell;

// A thin layer around the shell that follows the window's metrics (size,
// pixel ratio) for the whole run.
class MobileExamShell : public QWidget {
    Q_OBJECT

public:
    explicit MobileExamShell(AppShell* shell, QWidget* parent = nullptr);

    AppShell* shell() const { return m_shell; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppShell* m_shell;
    QPointer<QWindow> m_watchedWindow; // the top-level window followed across screens
};

} // namespace quizmoor
