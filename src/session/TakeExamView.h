#pragma once

#include "model/ResultRecord.h"

#include <QWidget>

#include <functional>

namespace quizmoor {

struct Exam;

// The take-exam page, shown alone in the whole window: the start form and
// then the attempt itself.
class TakeExamView : public QWidget {
    Q_OBJECT

public:
    TakeExamView(const Exam& exam, const QString& username, std::function<void()> onExit,
        std::function<void(const ResultRecord&)> onSubmitted, QWidget* parent = nullptr);

private:
    const Exam& m_exam;
    QString m_username;
    std::function<void()> m_onExit;
    std::function<void(const ResultRecord&)> m_onSubmitted;
};

} // namespace quizmoor
