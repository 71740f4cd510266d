#pragma once

#include <QFrame>

class QVBoxLayout;

namespace quizmoor {

// A titled white card of the drag-and-drop canvas: light border, rounded
// corners and a soft shadow, the title above its content.
class ExamPanel : public QFrame {
    Q_OBJECT

public:
    ExamPanel(const QString& title, qreal scale, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return m_content; }

private:
    QVBoxLayout* m_content;
};

} // namespace quizmoor
