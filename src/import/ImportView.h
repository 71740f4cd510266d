#pragma once

#include <QWidget>

#include <functional>

namespace quizmoor {

// The import page: one action that reads an exam file or a question bank.
class ImportView : public QWidget {
    Q_OBJECT

public:
    explicit ImportView(std::function<void()> onImport, QWidget* parent = nullptr);

private:
    std::function<void()> m_onImport;
};

} // namespace quizmoor
