/*
 * Switches one page between a start view while no attempt runs and an exam view while one does,
 * with a one-second timer feeding the time to m_session. start() and resumeAttempt() lead into an
 * attempt; submit() and exitExam() lead out by stopping the timer, ending the session and clearing
 * the journal before the start view returns. The request methods pass through confirmThen(), which
 * may hold an action back until a dialog is answered. While the attempt runs, journalState() hands
 * over its progress after ticks, moves and resets, comparing with m_journaled and m_journaledAt to
 * skip needless writes.
 */
#include "gui/exam/TakeExamView.h"

#include "core/model/Exam.h"
#include "gui/exam/AttemptJournal.h"
#include "gui/exam/ExamView.h"
#include "gui/exam/TakeExamStartView.h"
#include "platform/Clock.h"
#include "platform/ConfirmDialog.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QStackedLayout>
#include <QTimer>
#include <QUuid>

namespace quizmoor {

// The exam is held by reference and read again whenever a start view is built, so the caller's
// object must outlive this page.
TakeExamView::TakeExamView(const Exam& exam, const QString& username, Services services,
    std::function<void()> onExit, std::function<void(const ResultRecord&)> onSubmitted, QWidget* parent)
    : QWidget(parent)
    , m_exam(exam)
    , m_username(username)
    , m_services(std::move(services))
    , m_onExit(std::move(onExit))
    , m_onSubmitted(std::move(onSubmitted))
    , m_session(exam)
    , m_timer(new QTimer(this))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("takeExamView"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TakeExamView::tick);
    // The offer can change while the page is up. showOffer() ignores the signal when the exam view
    // is the one showing.
    if (m_services.journal)
        connect(m_services.journal, &AttemptJournal::offerChanged, this, &TakeExamView::showOffer);
    showStartView();
}

QDateTime TakeExamView::now() const
{
    return m_services.clock ? m_services.clock->now() : QDateTime::currentDateTime();
}

void TakeExamView::showStartView()
{
    // deleteLater, not delete: submit() and exitExam() can be reached from a signal of this very
    // view, which must still exist when that call returns.
    if (m_examView) {
        m_stack->removeWidget(m_examView);
        m_examView->deleteLater();
        m_examView = nullptr;
    }
    // A start view already present is kept, along with the name typed into it.
    if (m_startView)
        return;
    m_startView = new TakeExamStartView(m_exam, this);
    connect(m_startView, &TakeExamStartView::startRequested, this, &TakeExamView::start);
    connect(m_startView, &TakeExamStartView::exitRequested, this, [this] { m_onExit(); });
    connect(m_startView, &TakeExamStartView::resumeRequested, this, &TakeExamView::resumeAttempt);
    connect(m_startView, &TakeExamStartView::discardRequested, this, &TakeExamView::requestDiscard);
    m_stack->addWidget(m_startView);
    m_stack->setCurrentWidget(m_startView);
    showOffer();
}

void TakeExamView::showOffer()
{
    if (!m_startView)
        return;
    const AttemptJournal* journal = m_services.journal;
    m_startView->setOffer(
        journal && journal->offer() ? attemptstate::offerText(journal->offer()->state) : QString());
}

// Both callers have the session running before they come here, as the view is built on m_session.
// The start view goes last and by deleteLater, because its own startRequested or resumeRequested
// signal may still be on the call stack.
void TakeExamView::showExamView()
{
    m_examView = new ExamView(m_session, this);
    connect(m_examView, &ExamView::submitRequested, this, &TakeExamView::requestSubmit);
    connect(m_examView, &ExamView::exitRequested, this, &TakeExamView::requestExit);
    connect(m_examView, &ExamView::resetRequested, this, &TakeExamView::requestReset);
    connect(m_examView, &ExamView::positionShown, this, [this] { journalState(true); });
    m_stack->addWidget(m_examView);
    m_stack->setCurrentWidget(m_examView);
    m_examView->setFocus(Qt::OtherFocusReason);
    if (m_startView) {
        m_stack->removeWidget(m_startView);
        m_startView->deleteLater();
        m_startView = nullptr;
    }
}

void TakeExamView::start()
{
    // The candidate name is read from the start view below, so without that view there is nothing
    // to start from.
    if (m_session.isRunning() || !m_startView)
        return;
    // An unseeded source of its own: every attempt gets a fresh order.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    switch (m_session.start(m_startView->candidateName(), now(), random)) {
    case ExamSession::StartOutcome::NoQuestions:
        return;
    case ExamSession::StartOutcome::BlankName:
        if (m_services.snack)
            m_services.snack(QStringLiteral("Enter candidate name first"));
        return;
    case ExamSession::StartOutcome::UnusableRange:
        if (m_services.snack)
            m_services.snack(
                QStringLiteral("The question range cannot be read. Fix it on the Settings page."));
        return;
    case ExamSession::StartOutcome::Started:
        break;
    }
    // Raised after a successful start, so a refused one leaves the number alone.
    ++m_attempt;
    if (m_services.journal) {
        m_journaled = m_session.snapshot(now(), {});
        m_journaledAt = now();
        m_services.journal->begin(m_session.exam(), m_journaled);
    }
    m_timer->start();
    showExamView();
}

void TakeExamView::resumeAttempt()
{
    if (m_session.isRunning() || !m_services.journal)
        return;
    std::optional<AttemptJournal::Offer> offer = m_services.journal->takeOffer();
    if (!offer)
        return;
    QString why;
    // When the session refuses the stored state, the journal is cleared and the start view stays,
    // with the reason added to the message.
    if (!m_session.resume(offer->exam, offer->state, now(), &why)) {
        m_services.journal->clear();
        if (m_services.snack)
            m_services.snack(QStringLiteral("The attempt could not be resumed: ") + why);
        return;
    }
    ++m_attempt;
    // Emptied so that no state of an earlier attempt is left for comparison; the forced write
    // below sets it anew.
    m_journaled = {};
    m_timer->start();
    showExamView();
    // Written before the tick. Should that tick find the time used up and submit, the journal's
    // clear() then follows this write instead of preceding it.
    journalState(true);
    // Time that ran out before the end is over at once.
    tick();
}

void TakeExamView::requestDiscard()
{
    AttemptJournal* journal = m_services.journal;
    if (!journal || !journal->offer())
        return;
    if (!m_services.confirm) {
        journal->clear();
        return;
    }
    const QPointer<TakeExamView> self(this);
    m_services.confirm->ask(
        { QStringLiteral("Discard the attempt?"), QStringLiteral("Its answers will be lost."),
            QStringLiteral("Discard"), QStringLiteral("Cancel") },
        [self](bool confirmed) {
            // Checked again on the answer, since the page may be gone or an attempt may have begun
            // while the dialog was open, and clear() would then hit the running attempt's journal.
            if (confirmed && self && self->m_services.journal && !self->m_session.isRunning())
                self->m_services.journal->clear();
        });
}

void TakeExamView::journalState(bool force)
{
    if (!m_services.journal || !m_session.isRunning())
        return;
    const QDateTime at = now();
    AttemptState state = m_session.snapshot(at, {});
    // With the last write at second 0 and no progress since, ticks at seconds 1 to 4 return here.
    // At second 5 the gap is 5000 ms, no longer below the heartbeat, and the state is written.
    if (!force && state.sameProgress(m_journaled) && m_journaledAt.isValid()
        && m_journaledAt.msecsTo(at) < journalHeartbeatMs)
        return;
    m_journaled = state;
    m_journaledAt = at;
    m_services.journal->record(state);
}

void TakeExamView::tick()
{
    const std::optional<ExamClock::Step> step = m_session.tick(now());
    if (!step)
        return;
    if (step->timedOut) {
        // A question still open about this attempt has nothing left to ask.
        if (m_services.confirm)
            m_services.confirm->dismissAll();
        // Goes straight to submit(), past the prompt: a time-out leaves the candidate no choice.
        submit();
        return;
    }
    if (m_examView)
        m_examView->refresh();
    journalState(false);
}

void TakeExamView::submit()
{
    if (!m_session.isRunning())
        return;
    // The result is taken while the session still runs; end() comes after it. The callback comes
    // last, when the page is back on its start view, and gets a local record that no longer
    // depends on the session.
    ResultRecord record = m_session.result(m_username, now());
    // Its identity in the shared results database, so a resend stores it once.
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_timer->stop();
    m_session.end();
    if (m_services.journal)
        m_services.journal->clear();
    showStartView();
    m_onSubmitted(record);
}

void TakeExamView::requestSubmit()
{
    confirmThen(submitPrompt(m_session), &TakeExamView::submit);
}

void TakeExamView::requestExit()
{
    confirmThen(exitPrompt(m_session), &TakeExamView::exitExam);
}

void TakeExamView::requestReset()
{
    confirmThen(resetPrompt(m_session), &TakeExamView::resetExam);
}

void TakeExamView::confirmThen(const std::optional<SessionPrompt>& prompt, void (TakeExamView::*action)())
{
    if (!m_session.isRunning())
        return;
    if (!prompt || !m_services.confirm) {
        (this->*action)();
        return;
    }
    const QPointer<TakeExamView> self(this);
    // Captured by value: a question asked in attempt 3 and answered in attempt 4 is dropped,
    // although a session is running again by then.
    const quint64 attempt = m_attempt;
    m_services.confirm->ask({ prompt->question, prompt->detail, prompt->confirmLabel, prompt->cancelLabel },
        [self, attempt, action](bool confirmed) {
            // The dialog may be answered after a time-out ended the attempt,
            // or after the page went away.
            if (!confirmed || !self || self->m_attempt != attempt || !self->m_session.isRunning())
                return;
            (self.data()->*action)();
        });
}

// Unlike submit(), this builds no record, so the answers are gone once the session ends.
void TakeExamView::exitExam()
{
    m_timer->stop();
    m_session.end();
    if (m_services.journal)
        m_services.journal->clear();
    showStartView();
    m_onExit();
}

void TakeExamView::resetExam()
{
    // The attempt number and the timer are left as they are: a reset goes on with the same
    // attempt. The forced write then puts the reset state in the journal without waiting for the
    // heartbeat.
    m_session.reset(now());
    if (m_examView)
        m_examView->showPosition(true);
    journalState(true);
}

} // namespace quizmoor
