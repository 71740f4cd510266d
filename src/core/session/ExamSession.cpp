/*
 * Runs one attempt from start or resume through navigation and answering to a result. Both entry
 * points check their input first, then fill the exam copy, the question order and the choice
 * orders, and set the clock going. A non-empty m_order is what counts as running, and m_index is
 * the position under which answers, flags and mappings are stored. The caller drives the clock
 * through tick, and takes the result before end, which stops the clock and empties the order.
 */
#include "core/session/ExamSession.h"

#include "core/session/ChoiceOrder.h"
#include "core/session/QuestionRange.h"
#include "core/text/Text.h"

#include <algorithm>

namespace quizmoor {

namespace {

const QString zeroTime = QStringLiteral("0:00");

} // namespace

ExamSession::ExamSession(const Exam& exam)
    : m_source(exam)
    , m_timeText(zeroTime)
{ }

ExamSession::StartOutcome ExamSession::start(
    const QString& candidateName, const QDateTime& now, QRandomGenerator& random)
{
    if (m_source.questions.isEmpty())
        return StartOutcome::NoQuestions;
    const QString name = text::trimmed(candidateName);
    if (name.isEmpty())
        return StartOutcome::BlankName;
    // Everything that can refuse a start happens before the first member changes, so a failed
    // start leaves an earlier attempt as it was.
    std::optional<QList<qsizetype>> order = sessionOrder(m_source, random);
    if (!order || order->isEmpty())
        return StartOutcome::UnusableRange;

    m_exam = m_source;
    m_candidateName = name;
    m_order = std::move(*order);
    // Drawn after the question order, so a fixed source fixes both.
    m_choiceOrders.clear();
    m_choiceOrders.reserve(m_order.size());
    // Reads m_exam through m_order, so both must be in place by now. Entry i belongs to position
    // i, not to question i of the exam.
    for (const qsizetype question : std::as_const(m_order))
        m_choiceOrders.append(choiceOrder(m_exam.questions.at(question), m_exam.shuffleChoices, random));
    m_index = 0;
    clearAnswers();
    m_clock = ExamClock(m_exam.timeLimitMinutes);
    m_clock.start(now);
    m_startedAt = now;
    // Sets the clock text at once: with a 30-minute limit it reads 29:59 rather than the old text
    // until the next step.
    tick(now);
    return StartOutcome::Started;
}

bool ExamSession::resume(const Exam& exam, const AttemptState& state, const QDateTime& now, QString* why)
{
    // Later lookups index the exam with these stored numbers unchecked, so nothing is taken over
    // until they are known to fit.
    if (!attemptstate::fits(state, exam, why))
        return false;
    m_exam = exam;
    m_candidateName = state.candidate;
    m_order = state.order;
    m_choiceOrders = state.choiceOrders;
    m_index = state.position;
    // Must come before the stored answers and flags are assigned, or it would wipe them; it also
    // hides the answer and shrinks the picture.
    clearAnswers();
    m_answers = state.answers;
    m_flags = state.flags;
    m_clock = ExamClock(m_exam.timeLimitMinutes);
    // The time between the end and now is not the candidate's: the clock
    // starts as far back as the time already used.
    qint64 used = std::max<qint64>(state.elapsedMs, 0);
    // With a 30-minute limit and 45 minutes stored, used becomes 1,800,000 ms: nothing remains and
    // a tick reports timedOut.
    if (m_clock.timeLimitMinutes() > 0)
        used = std::min(used, m_clock.timeLimitMinutes() * 60'000);
    m_clock.start(now.addMSecs(-used));
    m_startedAt = state.startedAt;
    tick(now);
    return true;
}

AttemptState ExamSession::snapshot(const QDateTime& now, const QByteArray& examDigest) const
{
    AttemptState state;
    state.candidate = m_candidateName;
    state.title = m_exam.title;
    state.startedAt = m_startedAt;
    state.elapsedMs = m_clock.elapsedMs(now);
    state.timeLimitMinutes = m_exam.timeLimitMinutes;
    state.position = m_index;
    state.order = m_order;
    state.choiceOrders = m_choiceOrders;
    state.answers = m_answers;
    state.flags = m_flags;
    state.examDigest = examDigest;
    return state;
}

// Answers, flags and the exam copy stay until the next start or resume replaces them, but the
// order and the clock time a result needs are gone.
void ExamSession::end()
{
    m_clock.stop();
    m_order.clear();
    m_choiceOrders.clear();
    m_index = 0;
    m_timeText = zeroTime;
    m_showAnswer = false;
    m_imageEnlarged = false;
}

void ExamSession::reset(const QDateTime& now)
{
    if (!isRunning())
        return;
    m_index = 0;
    clearAnswers();
    m_clock.start(now);
    m_startedAt = now;
    m_timeText = zeroTime;
}

void ExamSession::clearAnswers()
{
    m_answers = SessionAnswers();
    m_flags.clear();
    m_showAnswer = false;
    m_imageEnlarged = false;
}

// Callers must check isRunning first: with an empty order there is no position to look up.
const Question& ExamSession::currentQuestion() const
{
    Q_ASSERT(isRunning());
    return m_exam.questions.at(m_order.at(m_index));
}

QList<Choice> ExamSession::currentChoices() const
{
    const Question& question = currentQuestion();
    QList<Choice> shown;
    shown.reserve(question.choices.size());
    for (const qsizetype choice : m_choiceOrders.at(m_index))
        shown.append(question.choices.at(choice));
    return shown;
}

ExamSession::Move ExamSession::next()
{
    if (!isRunning())
        return Move::Unchanged;
    if (isLast())
        return Move::Submit;
    ++m_index;
    m_showAnswer = false;
    m_imageEnlarged = false;
    return Move::Moved;
}

ExamSession::Move ExamSession::previous()
{
    if (!isRunning() || isFirst())
        return Move::Unchanged;
    --m_index;
    m_showAnswer = false;
    m_imageEnlarged = false;
    return Move::Moved;
}

ExamSession::Move ExamSession::goTo(qsizetype position)
{
    if (!isRunning() || position < 0 || position >= m_order.size() || position == m_index)
        return Move::Unchanged;
    m_index = position;
    m_showAnswer = false;
    m_imageEnlarged = false;
    return Move::Moved;
}

void ExamSession::setFlagged(bool flagged)
{
    if (flagged)
        m_flags.insert(m_index);
    else
        m_flags.remove(m_index);
}

void ExamSession::toggleChoice(const QString& label)
{
    if (isRunning())
        m_answers.toggleChoice(m_index, currentQuestion(), label);
}

// The pointer leads into m_answers, so use it at once and do not keep it across a change to the
// answers.
const BoxMapping* ExamSession::mapping() const
{
    const auto it = m_answers.mappings.constFind(m_index);
    return it == m_answers.mappings.cend() ? nullptr : &*it;
}

std::optional<ExamClock::Step> ExamSession::tick(const QDateTime& now)
{
    if (!isRunning())
        return std::nullopt;
    std::optional<ExamClock::Step> step = m_clock.tick(now);
    // On a timeout the last text stays, since the step carries an empty one. The attempt itself
    // keeps running until end is called.
    if (step && !step->timedOut)
        m_timeText = step->text;
    return step;
}

ResultRecord ExamSession::result(const QString& username, const QDateTime& submittedAt) const
{
    ResultRecord record = buildResult(m_exam, m_order, m_answers, username, submittedAt, m_flags);
    record.candidate = m_candidateName;
    // The clock's time, so a resumed attempt does not count the gap.
    record.durationSeconds = m_clock.elapsedMs(submittedAt) / 1000;
    return record;
}

} // namespace quizmoor
