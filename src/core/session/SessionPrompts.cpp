/*
 * Decides from the session's running state and counts whether an action needs confirming, and
 * words the prompt. Submitting has its own wording built from two counts, while reset and exit
 * share losesAnswers. The session is only read, and an empty optional means there is nothing to
 * ask.
 */
#include "core/session/SessionPrompts.h"

#include "core/session/ExamSession.h"

namespace quizmoor {

namespace {

// "1 question is unanswered", "3 questions are unanswered".
QString questionsThatAre(qsizetype count, const QString& state)
{
    return QString::number(count)
        + (count == 1 ? QStringLiteral(" question is ") : QStringLiteral(" questions are ")) + state;
}

// The second count shares the first one's noun: "... and 2 are flagged".
QString andThatAre(qsizetype count, const QString& state)
{
    return QStringLiteral(" and ") + QString::number(count)
        + (count == 1 ? QStringLiteral(" is ") : QStringLiteral(" are ")) + state;
}

// Callers supply just the question and the confirm label; the condition, the detail and the cancel
// label are the same for both.
std::optional<SessionPrompt> losesAnswers(
    const ExamSession& session, const QString& question, const QString& action)
{
    if (!session.isRunning() || session.answeredCount() == 0)
        return std::nullopt;
    return SessionPrompt { question, QStringLiteral("Your answers will be lost."), action,
        QStringLiteral("Cancel") };
}

} // namespace

std::optional<SessionPrompt> submitPrompt(const ExamSession& session)
{
    if (!session.isRunning())
        return std::nullopt;
    // With 10 positions, 7 answered and 2 flagged, the detail reads "3 questions are unanswered
    // and 2 are flagged."
    const qsizetype unanswered = session.count() - session.answeredCount();
    const qsizetype flagged = session.flaggedCount();
    if (unanswered <= 0 && flagged <= 0)
        return std::nullopt;
    const QString unansweredState = QStringLiteral("unanswered");
    const QString flaggedState = QStringLiteral("flagged");
    QString detail;
    if (unanswered > 0) {
        detail = questionsThatAre(unanswered, unansweredState);
        if (flagged > 0)
            detail += andThatAre(flagged, flaggedState);
    } else {
        // The early return leaves only flagged > 0 here, so the flagged count has to bring the
        // noun itself.
        detail = questionsThatAre(flagged, flaggedState);
    }
    return SessionPrompt { QStringLiteral("Submit now?"), detail + QStringLiteral("."),
        QStringLiteral("Submit"), QStringLiteral("Keep working") };
}

std::optional<SessionPrompt> resetPrompt(const ExamSession& session)
{
    return losesAnswers(session, QStringLiteral("Reset the exam?"), QStringLiteral("Reset"));
}

std::optional<SessionPrompt> exitPrompt(const ExamSession& session)
{
    return losesAnswers(session, QStringLiteral("Exit the exam?"), QStringLiteral("Exit"));
}

} // namespace quizmoor
