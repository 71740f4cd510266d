#pragma once

#include "gui/AppExport.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QTimer;

namespace quizmoor {

// Short messages at the bottom of the window, one at a time for displayMs
// each; a message that arrives while another is shown waits its turn.
class QUIZMOOR_APP_EXPORT SnackBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int displayMs = 4000;

    explicit SnackBar(QWidget* parent);

    void enqueue(const QString& text);
    QString currentText() const { return m_current; }
    QStringList pending() const { return m_pending; }

    // Keeps the bar at the bottom centre of its parent.
    void reposition();

signals:
    void messageShown(const QString& text);

private:
    void showNext();

    QLabel* m_label;
    QTimer* m_timer;
    QString m_current;
    QStringList m_pending;
};

} // namespace quizmoor
