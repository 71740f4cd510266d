#pragma once

#include "core/model/ResultRecord.h"
#include "core/session/ExamSession.h"
#include "gui/AppExport.h"

#include <QWidget>

#include <functional>

class QStackedLayout;
class QTimer;

namespace quizmoor {

class Clock;
class ExamView;
class TakeExamStartView;
struct Exam;

// The take-exam page, shown alone in the whole window: the start form and,
// while an attempt runs, the full-screen exam view.
class QUIZMOOR_APP_EXPORT TakeExamView : public QWidget {
    Q_OBJECT

public:
    struct Services {
        const Clock* clock = nullptr; // the system clock when null
        std::function<void(const QString&)> snack; // short messages at the window's bottom
    };

    TakeExamView(const Exam& exam, const QString& username, Services services, std::function<void()> onExit,
        std::function<void(const ResultRecord&)> onSubmitted, QWidget* parent = nullptr);

    const ExamSession& session() const { return m_session; }
    ExamView* examView() const { return m_examView; }
    TakeExamStartView* startView() const { return m_startView; }

    void start();
    void tick();
    void submit();
    void exitExam();
    void resetExam();

private:
    QDateTime now() const;
    void showStartView();
    void showExamView();

    const Exam& m_exam;
    QString m_username;
    Services m_services;
    std::function<void()> m_onExit;
    std::function<void(const ResultRecord&)> m_onSubmitted;
    ExamSession m_session;
    QTimer* m_timer;
    QStackedLayout* m_stack;
    TakeExamStartView* m_startView = nullptr;
    ExamView* m_examView = nullptr;
};

} // namespace quizmoor
