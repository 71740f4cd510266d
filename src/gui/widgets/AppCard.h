#pragma once

#include <QFrame>

namespace quizmoor {

// A white, flat card with rounded corners around one child.
class AppCard : public QFrame {
    Q_OBJECT

public:
    explicit AppCard(QWidget* child, int padding = 24, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

private:
    QWidget* m_child;
};

} // namespace quizmoor
