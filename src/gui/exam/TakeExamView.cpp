#include "gui/exam/TakeExamView.h"

#include "core/model/Exam.h"
#include "gui/exam/ExamView.h"
#include "gui/exam/TakeExamStartView.h"
#include "platform/Clock.h"
#include "platform/ConfirmDialog.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QStackedLayout>
#include <QTimer>

namespace quizmoor {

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
    showStartView();
}

QDateTime TakeExamView::now() const
{
    return m_services.clock ? m_services.clock->now() : QDateTime::currentDateTime();
}

void TakeExamView::showStartView()
{
    if (m_examView) {
        m_stack->removeWidget(m_examView);
        m_examView->deleteLater();
        m_examView = nullptr;
    }
    if (m_startView)
        return;
    m_startView = new TakeExamStartView(m_exam, this);
    connect(m_startView, &TakeExamStartView::startRequested, this, &TakeExamView::start);
    connect(m_startView, &TakeExamStartView::exitRequested, this, [this] { m_onExit(); });
    m_stack->addWidget(m_startView);
    m_stack->setCurrentWidget(m_startView);
}

void TakeExamView::showExamView()
{
    m_examView = new ExamView(m_session, this);
    connect(m_examView, &ExamView::submitRequested, this, &TakeExamView::requestSubmit);
    connect(m_examView, &ExamView::exitRequested, this, &TakeExamView::requestExit);
    connect(m_examView, &ExamView::resetRequested, this, &TakeExamView::requestReset);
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
    ++m_attempt;
    m_timer->start();
    showExamView();
}

void TakeExamView::tick()
{
    const std::optional<ExamClock::Step> step = m_session.tick(now());
    if (!step)
        return;
    if (step->timedOut) {
        submit();
        return;
    }
    if (m_examView)
        m_examView->refresh();
}

void TakeExamView::submit()
{
    if (!m_session.isRunning())
        return;
    const ResultRecord record = m_session.result(m_username, now());
    m_timer->stop();
    m_session.end();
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

void TakeExamView::exitExam()
{
    m_timer->stop();
    m_session.end();
    showStartView();
    m_onExit();
}

void TakeExamView::resetExam()
{
    m_session.reset(now());
    if (m_examView)
        m_examView->showPosition(true);
}

} // namespace quizmoor
