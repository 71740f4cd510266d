#pragma once

#include "gui/AppExport.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quizmoor {

class TaskProgress;

// A long import or save at the bottom of the window: what is being done, a
// determinate bar and Cancel. It appears only once the task has run for
// showDelayMs, so quick tasks flash nothing, and follows the worker's
// progress by looking at it every frame.
class QUIZMOOR_APP_EXPORT TaskPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int showDelayMs = 500;
    static constexpr int pollMs = 33;

    explicit TaskPanel(QWidget* parent);

    // Replaces any task shown. cancelled runs when the user presses Cancel,
    // after progress has been told to stop; the panel is hidden by then.
    void start(
        const QString& title, std::shared_ptr<const TaskProgress> progress, std::function<void()> cancelled);
    // The task ended, in whatever way: the panel goes.
    void finish();
    bool isRunning() const { return bool(m_progress); }
    QString title() const;
    // Tests show the panel at once.
    void setShowDelay(int ms) { m_showDelay = ms; }

    // Keeps the panel at the bottom centre of its parent.
    void reposition();

signals:
    // Shown or hidden: the snack bar makes room above it.
    void visibilityChanged();

private:
    void appear();
    // Shows how far the task is now.
    void showProgress();

    QLabel* m_title;
    QLabel* m_percent;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QTimer* m_delay;
    QTimer* m_poll;
    std::shared_ptr<const TaskProgress> m_progress;
    std::function<void()> m_cancelled;
    int m_showDelay = showDelayMs;
};

} // namespace quizmoor
