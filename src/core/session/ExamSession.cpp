#include "core/session/ExamSession.h"

#include "core/session/ChoiceOrder.h"
#include "core/session/QuestionRange.h"
#include "core/text/Text.h"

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
    std::optional<QList<qsizetype>> order = sessionOrder(m_source, random);
    if (!order || order->isEmpty())
        return StartOutcome::UnusableRange;

    m_exam = m_source;
    m_candidateName = name;
    m_order = std::move(*order);
    // Drawn after the question order, so a fixed source fixes both.
    m_choiceOrders.clear();
    m_choiceOrders.reserve(m_order.size());
    for (const qsizetype question : std::as_const(m_order))
        m_choiceOrders.append(choiceOrder(m_exam.questions.at(question), m_exam.shuffleChoices, random));
    m_index = 0;
    clearAnswers();
    m_clock = ExamClock(m_exam.timeLimitMinutes);
    m_clock.start(now);
    tick(now);
    return StartOutcome::Started;
}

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
    m_timeText = zeroTime;
}

void ExamSession::clearAnswers()
{
    m_answers = SessionAnswers();
    m_flags.clear();
    m_showAnswer = false;
    m_imageEnlarged = false;
}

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
    if (step && !step->timedOut)
        m_timeText = step->text;
    return step;
}

ResultRecord ExamSession::result(const QString& username, const QDateTime& submittedAt) const
{
    ResultRecord record = buildResult(m_exam, m_order, m_answers, username, submittedAt, m_flags);
    record.candidate = m_candidateName;
    return record;
}

} // namespace quizmoor
