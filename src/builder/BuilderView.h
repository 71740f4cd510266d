#pragma once

#include <QWidget>

#include <functional>

namespace quizmoor {

struct Exam;

// The builder page: the exam's title and its question list.
class BuilderView : public QWidget {
    Q_OBJECT

public:
    BuilderView(
        Exam& exam, std::function<void()> onChanged, std::function<void()> onSave, QWidget* parent = nullptr);

private:
    Exam& m_exam;
    std::function<void()> m_onChanged;
    std::function<void()> m_onSave;
};

} // namespace quizmoor
