/*
 * Turns each record of a list owned elsewhere into the texts and flags that the delegate and the
 * page ask for by role. Because the list is read at every call, its owner has to report changes:
 * listReplaced() once it has new contents, beginAppend() before it grows and endAppend() after.
 * The list must outlive the model.
 */
#include "gui/results/ResultListModel.h"

namespace quizmoor {

ResultListModel::ResultListModel(
    const QList<ResultRecord>& results, int unsavedCount, bool saving, QObject* parent)
    : QAbstractListModel(parent)
    , m_results(results)
    , m_unsavedCount(unsavedCount)
    , m_saving(saving)
{ }

void ResultListModel::listReplaced()
{
    // The reset starts and ends in one go because the list has already changed; views drop their
    // old indexes and ask for the rows again.
    beginResetModel();
    endResetModel();
}

void ResultListModel::beginAppend(int count)
{
    // Read before the list grows: with 50 records and a count of 20 the new rows are 50 to 69. The
    // count must be at least 1, or the range would be reversed.
    const int first = int(m_results.size());
    beginInsertRows({}, first, first + count - 1);
}

void ResultListModel::endAppend()
{
    endInsertRows();
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_results.size())
        return {};
    const ResultRecord& record = m_results.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return title(record);
    case SubtitleRole:
        if (index.row() < m_unsavedCount)
            return QString(subtitle(record)
                + (m_saving ? QStringLiteral(" • Saving…") : QStringLiteral(" • Not saved")));
        return subtitle(record);
    case VerdictRole:
        return record.passed ? QStringLiteral("PASS") : QStringLiteral("FAIL");
    case PassedRole:
        return record.passed;
    case DetailsRole:
        return record.details;
    case UnsavedRole:
        return index.row() < m_unsavedCount;
    default:
        return {};
    }
}

QString ResultListModel::title(const ResultRecord& record)
{
    // Joined, not formatted: a title holding "%2" stays as it is.
    return record.examTitle + QStringLiteral(" • ") + QString::number(record.score) + QLatin1Char('/')
        + QString::number(record.total) + QStringLiteral(" (") + QString::number(record.percent)
        + QStringLiteral("%)");
}

QString ResultListModel::subtitle(const ResultRecord& record)
{
    // Candidate "Ann Lee" with account "ann" gives "Ann Lee (ann)"; with no candidate, or with
    // "ann" for both, it gives "ann".
    QString who = record.candidate.isEmpty() ? record.username : record.candidate;
    if (!record.candidate.isEmpty() && !record.username.isEmpty() && record.candidate != record.username)
        who += QStringLiteral(" (") + record.username + u')';
    QString text = who + QStringLiteral(" • ") + record.timestamp;
    // Only results read from the shared database say where they were taken.
    if (!record.machine.isEmpty())
        text += QStringLiteral(" • ") + record.machine;
    return text;
}

} // namespace quizmoor
