/*
 * Presents an exam's questions as a flat Qt list and edits them in place. The model holds a
 * reference, not a copy, so the exam must outlive it, and changes to the question list that bypass
 * these methods notify no view.
 */
#include "gui/builder/QuestionListModel.h"

#include "core/model/Exam.h"

namespace quizmoor {

QuestionListModel::QuestionListModel(Exam& exam, QObject* parent)
    : QAbstractListModel(parent)
    , m_exam(exam)
{ }

int QuestionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_exam.questions.size());
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_exam.questions.size())
        return {};
    const Question& question = m_exam.questions.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return question.text;
    case BadgeRole:
        return badgeText(question, index.row());
    case SummaryRole:
        return summary(question);
    default:
        return {};
    }
}

void QuestionListModel::insertQuestion(qsizetype row, const Question& question)
{
    // Out-of-range rows are clamped: with 3 questions, row 9 becomes 3 and appends.
    row = qBound<qsizetype>(0, row, m_exam.questions.size());
    beginInsertRows({}, int(row), int(row));
    m_exam.questions.insert(row, question);
    endInsertRows();
    // Rows after it show their positions when they have no number.
    if (row + 1 < m_exam.questions.size())
        emit dataChanged(index(int(row + 1)), index(int(m_exam.questions.size() - 1)), { BadgeRole });
}

Question QuestionListModel::takeQuestion(qsizetype row)
{
    // Unlike insertion, the row isn't clamped; it must name an existing question.
    beginRemoveRows({}, int(row), int(row));
    Question taken = m_exam.questions.takeAt(row);
    endRemoveRows();
    // The row now holds the question that followed the removed one; taking the last leaves no
    // badges to refresh.
    if (row < m_exam.questions.size())
        emit dataChanged(index(int(row)), index(int(m_exam.questions.size() - 1)), { BadgeRole });
    return taken;
}

void QuestionListModel::replaceQuestion(qsizetype row, const Question& question)
{
    m_exam.questions[row] = question;
    // Without a role list, views treat every role as changed.
    emit dataChanged(index(int(row)), index(int(row)));
}

QString QuestionListModel::badgeText(const Question& question, qsizetype row)
{
    // A stored number wins; otherwise row 0 shows 1, so unnumbered badges shift with position.
    return QString::number(question.qnum.value_or(row + 1));
}

QString QuestionListModel::summary(const Question& question)
{
    return question.qtype.toUpper() + QStringLiteral(" • ") + QString::number(question.choices.size())
        + QStringLiteral(" choices • Correct: ") + question.correct.join(QStringLiteral(", "));
}

} // namespace quizmoor
