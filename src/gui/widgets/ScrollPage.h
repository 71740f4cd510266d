#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace quizmoor {

// The scrolling body of a page: content stacks from the top with the
// page margins, and the page background shows around it.
class ScrollPage : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollPage(QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return m_layout; }
    void addWidget(QWidget* widget);
    // Ends the content so it stays at the top of a tall window.
    void finish();

private:
    QVBoxLayout* m_layout;
};

} // namespace quizmoor
