#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace quizmoor {

// The import page: one action that reads an exam file or a question bank.
class ImportView : public QWidget {
    Q_OBJECT

public:
    explicit ImportView(std::function<void()> onImport, QWidget* parent = nullptr);

    // Shows that a large file is being read; the button waits meanwhile.
    void setBusy(bool busy);

private:
    std::function<void()> m_onImport;
    QPushButton* m_button = nullptr;
};

} // namespace quizmoor
