#pragma once

#include "core/model/ResultRecord.h"
#include "core/session/ExamSession.h"
#include "core/session/SessionPrompts.h"
#include "gui/AppExport.h"

#include <QWidget>

#include <functional>

class QStackedLayout;
class QTimer;

namespace quizmoor {

class AttemptJournal;
class Clock;
class ConfirmDialog;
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
        // Asks before a click throws the attempt away; when null every
        // action goes ahead at once.
        ConfirmDialog* confirm = nullptr;
        // Keeps the running attempt against a crash and offers one left by
        // an earlier run; none when null.
        AttemptJournal* journal = nullptr;
    };

    // A state unchanged for this long is stored again anyway, so the clock
    // of a resumed attempt is never more than this much behind.
    static constexpr qint64 journalHeartbeatMs = 5000;

    TakeExamView(const Exam& exam, const QString& username, Services services, std::function<void()> onExit,
        std::function<void(const ResultRecord&)> onSubmitted, QWidget* parent = nullptr);

    const ExamSession& session() const { return m_session; }
    ExamView* examView() const { return m_examView; }
    TakeExamStartView* startView() const { return m_startView; }

    void start();
    void tick();
    // These act at once; the exam view's buttons and keys go through the
    // request versions, which ask first when the prompt says so.
    void submit();
    void exitExam();
    void resetExam();
    void requestSubmit();
    void requestExit();
    void requestReset();
    // Goes on with the attempt the journal offers, or throws it away after asking.
    void resumeAttempt();
    void requestDiscard();

private:
    QDateTime now() const;
    // Runs action now when there is no prompt, or once the candidate confirms
    // it, provided the same attempt still runs then.
    void confirmThen(const std::optional<SessionPrompt>& prompt, void (TakeExamView::*action)());
    void showStartView();
    void showExamView();
    // Hands the attempt's state to the journal when it changed, when the
    // candidate moved (force), or when the heartbeat is due.
    void journalState(bool force);
    void showOffer();

    const Exam& m_exam;
    QString m_username;
    Services m_services;
    std::function<void()> m_onExit;
    std::function<void(const ResultRecord&)> m_onSubmitted;
    ExamSession m_session;
    AttemptState m_journaled; // the state last handed to the journal
    QDateTime m_journaledAt;
    quint64 m_attempt = 0; // counts starts, so a late answer cannot reach a later attempt
    QTimer* m_timer;
    QStackedLayout* m_stack;
    TakeExamStartView* m_startView = nullptr;
    ExamView* m_examView = nullptr;
};

} // namespace quizmoor
