/*
 * Fills the builder page with the exam's title, its question count and a save button that hands
 * the work to the owner's callback.
 */
#include "builder/BuilderView.h"

#include "app/PagePlaceholder.h"
#include "model/Exam.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quizmoor {

BuilderView::BuilderView(
    Exam& exam, std::function<void()> onChanged, std::function<void()> onSave, QWidget* parent)
    : QWidget(parent)
    , m_exam(exam)
    , m_onChanged(std::move(onChanged))
    , m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("builderView"));
    // The title and count are read once, here; showing later changes to the exam takes a new page.
    QVBoxLayout* card = fillPlaceholderPage(this, m_exam.title,
        QStringLiteral("%1 questions. Import a question bank or an exam file to fill this exam.")
            .arg(m_exam.questions.size()));
    auto* save = new QPushButton(QStringLiteral("Save .exam"), this);
    save->setObjectName(QStringLiteral("saveExamButton"));
    save->setCursor(Qt::PointingHandCursor);
    connect(save, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a page built without a save callback
        // ignores the click.
        if (m_onSave)
            m_onSave();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(save);
    row->addStretch(1);
    card->addLayout(row);
}

} // namespace quizmoor
