#pragma once

#include "core/model/ResultRecord.h"
#include "gui/AppExport.h"

#include <QAbstractListModel>
#include <QList>

namespace quizmoor {

// The stored results as list rows, newest first. It reads the shell's list
// live and holds no copy; the shell builds a new page when the list changes.
class QUIZMOOR_APP_EXPORT ResultListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1, // "Ann Lee (ann) • 2024-03-05 14:07:09"
        VerdictRole, // "PASS" or "FAIL"
        PassedRole,
        DetailsRole, // one JSON object per question, one per line
        UnsavedRole, // true for an attempt the shell could not store
    };

    // The first unsavedCount records are not stored yet; saving says that a
    // write of them is under way.
    explicit ResultListModel(const QList<ResultRecord>& results, int unsavedCount = 0, bool saving = false,
        QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The list behind the model was replaced, or is about to grow by count
    // records at its end and then has.
    void listReplaced();
    void beginAppend(int count);
    void endAppend();

    // "Net • 7/10 (70%)"
    static QString title(const ResultRecord& record);
    // "Ann Lee (ann) • 2024-03-05 14:07:09": the candidate with the account;
    // only the one of them that is known, or both are the same. A result
    // that names its machine ends with it: "… • lab-3".
    static QString subtitle(const ResultRecord& record);

private:
    const QList<ResultRecord>& m_results;
    int m_unsavedCount = 0;
    bool m_saving = false;
};

} // namespace quizmoor
