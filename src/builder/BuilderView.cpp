#include "builder/BuilderView.h"

#include "app/PagePlaceholder.h"
#include "model/Exam.h"

namespace quizmoor {

BuilderView::BuilderView(Exam& exam, std::function<void()> onChanged, std::function<void()> onSave,
                         QWidget* parent)
    : QWidget(parent)
    , m_exam(exam)
    , m_onChanged(std::move(onChanged))
    , m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("builderView"));
    fillPlaceholderPage(this, m_exam.title,
                        QStringLiteral("%1 questions. Import a question bank or an exam file to fill this exam.")
                            .arg(m_exam.questions.size()));
}

} // namespace quizmoor
