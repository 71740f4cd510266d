#pragma once

#include "gui/AppExport.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace quizmoor {

// Short messages at the bottom of the window, one at a time for displayMs
// each; a message that arrives while another is shown waits its turn. A
// message may carry one action, a text button that runs it and dismisses
// the message; such a message stays longer so there is time to reach it.
class QUIZMOOR_APP_EXPORT SnackBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int displayMs = 4000;
    static constexpr int actionDisplayMs = 8000;

    explicit SnackBar(QWidget* parent);

    void enqueue(const QString& text);
    void enqueue(const QString& text, const QString& actionText, std::function<void()> action);
    QString currentText() const { return m_current.text; }
    QStringList pending() const;

    // Keeps the bar at the bottom centre of its parent, inset above anything
    // that sits at the bottom already.
    void reposition();
    void setBottomInset(int inset);

signals:
    void messageShown(const QString& text);

private:
    struct Message {
        QString text;
        QString actionText;
        std::function<void()> action;
    };

    void add(Message message);
    void showNext();
    void dismiss();

    QLabel* m_label;
    QPushButton* m_action;
    QTimer* m_timer;
    Message m_current;
    QList<Message> m_pending;
    int m_bottomInset = 0;
};

} // namespace quizmoor
