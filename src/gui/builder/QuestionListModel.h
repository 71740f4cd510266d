#pragma once

#include <QAbstractListModel>

#include "gui/AppExport.h"

namespace quizmoor {

struct Exam;
struct Question;

// The exam's questions as list rows. It reads the exam live, so it holds
// no copy; every change to the list goes through it, so views stay in step.
class QUIZMOOR_APP_EXPORT QuestionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        BadgeRole = Qt::UserRole + 1, // qnum, or the 1-based position
        SummaryRole, // "SINGLE • 4 choices • Correct: B"
    };

    explicit QuestionListModel(Exam& exam, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void insertQuestion(qsizetype row, const Question& question);
    Question takeQuestion(qsizetype row);
    void replaceQuestion(qsizetype row, const Question& question);

    static QString badgeText(const Question& question, qsizetype row);
    static QString summary(const Question& question);

private:
    Exam& m_exam;
};

} // namespace quizmoor
