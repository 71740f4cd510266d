#include "session/TakeExamView.h"

#include "app/PagePlaceholder.h"
#include "model/Exam.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quizmoor {

TakeExamView::TakeExamView(const Exam& exam, const QString& username, std::function<void()> onExit,
    std::function<void(const ResultRecord&)> onSubmitted, QWidget* parent)
    : QWidget(parent)
    , m_exam(exam)
    , m_username(username)
    , m_onExit(std::move(onExit))
    , m_onSubmitted(std::move(onSubmitted))
{
    setObjectName(QStringLiteral("takeExamView"));
    QVBoxLayout* card = fillPlaceholderPage(
        this, m_exam.title, QStringLiteral("%1 questions").arg(m_exam.questions.size()));
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("takeExamExitButton"));
    exit->setProperty("variant", QStringLiteral("tonal"));
    connect(exit, &QPushButton::clicked, this, [this] { m_onExit(); });
    auto* row = new QHBoxLayout;
    row->addWidget(exit);
    row->addStretch(1);
    card->addLayout(row);
}

} // namespace quizmoor
