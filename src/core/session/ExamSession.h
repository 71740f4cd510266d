#pragma once

#include "core/model/Exam.h"
#include "core/model/ResultRecord.h"
#include "core/session/AttemptState.h"
#include "core/session/ExamClock.h"
#include "core/session/Scoring.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

#include <optional>

namespace quizmoor {

// One attempt at an exam: which questions in which order, where the
// candidate is, what was answered and flagged, and the clock. Positions
// index the session's order, not the exam's questions, and the order never
// changes while the attempt runs. The attempt works on its own copy of the
// exam, taken at start, so nothing done to the exam meanwhile (an import,
// an edit) reaches its questions, settings or result. Free of widgets so every rule is tested
// without a screen; the exam view only shows this state and forwards input.
class ExamSession {
public:
    enum class StartOutcome { Started, NoQuestions, BlankName, UnusableRange };
    enum class Move { Moved, Unchanged, Submit };

    // exam is what later starts take their copy from.
    explicit ExamSession(const Exam& exam);

    // Starts a new attempt on a copy of the exam as it is now, dropping
    // whatever an earlier one left.
    StartOutcome start(const QString& candidateName, const QDateTime& now, QRandomGenerator& random);
    bool isRunning() const { return !m_order.isEmpty(); }
    // Goes on with a stored attempt on its own exam, as if it had never
    // stopped: the clock counts on from the time the state had used, never
    // more than the limit. False, with why, when the state does not fit exam.
    bool resume(const Exam& exam, const AttemptState& state, const QDateTime& now, QString* why = nullptr);
    // What resume needs, as the attempt stands now; examDigest names the
    // stored copy of exam().
    AttemptState snapshot(const QDateTime& now, const QByteArray& examDigest) const;
    const QDateTime& startedAt() const { return m_startedAt; }
    // Ends the attempt without a result (exit) or after its result was taken.
    void end();
    // Back to the first position with nothing answered or flagged; the same
    // questions in the same order, and the clock starts over.
    void reset(const QDateTime& now);

    const QList<qsizetype>& order() const { return m_order; }
    qsizetype position() const { return m_index; }
    qsizetype count() const { return m_order.size(); }
    bool isFirst() const { return m_index == 0; }
    bool isLast() const { return m_index >= m_order.size() - 1; }
    const Question& currentQuestion() const;
    // The current question's choices in the order shown: shuffled once at
    // start when the exam asks for it, each keeping its stored label.
    QList<Choice> currentChoices() const;
    const QString& candidateName() const { return m_candidateName; }
    // The attempt's own copy of the exam.
    const Exam& exam() const { return m_exam; }

    // Next at the last position asks for submission instead of moving.
    Move next();
    Move previous();
    // Straight to a position, hiding the answer and shrinking the picture
    // as Next and Previous do; Unchanged for the current position or one
    // outside the order.
    Move goTo(qsizetype position);

    bool showAnswer() const { return m_showAnswer; }
    void toggleAnswer() { m_showAnswer = !m_showAnswer; }
    bool imageEnlarged() const { return m_imageEnlarged; }
    void toggleImageEnlarged() { m_imageEnlarged = !m_imageEnlarged; }

    bool isFlagged() const { return m_flags.contains(m_index); }
    void setFlagged(bool flagged);
    qsizetype flaggedCount() const { return m_flags.size(); }
    const QSet<qsizetype>& flags() const { return m_flags; }

    bool isSelected(const QString& label) const { return m_answers.isSelected(m_index, label); }
    void toggleChoice(const QString& label);
    // The mapping a drag-and-drop canvas reported at the current position;
    // null before its first report and after its sources were all taken back.
    const BoxMapping* mapping() const;
    void setMapping(const BoxMapping& mapping) { m_answers.setMapping(m_index, mapping); }
    qsizetype answeredCount() const { return m_answers.answeredCount(); }
    const SessionAnswers& answers() const { return m_answers; }

    // One clock step. Nothing when no attempt runs; timedOut means the
    // attempt must be submitted now.
    std::optional<ExamClock::Step> tick(const QDateTime& now);
    const QString& timeText() const { return m_timeText; }

    // username is the account; the typed candidate name goes in as well.
    ResultRecord result(const QString& username, const QDateTime& submittedAt) const;

private:
    void clearAnswers();

    const Exam& m_source;
    Exam m_exam;
    QString m_candidateName;
    QDateTime m_startedAt;
    QList<qsizetype> m_order;
    QList<QList<qsizetype>> m_choiceOrders; // per position, into the question's choices
    qsizetype m_index = 0;
    SessionAnswers m_answers;
    QSet<qsizetype> m_flags;
    ExamClock m_clock;
    QString m_timeText;
    bool m_showAnswer = false;
    bool m_imageEnlarged = false;
};

} // namespace quizmoor
