#pragma once

#include "core/model/ResultRecord.h"
#include "gui/AppExport.h"
#include "platform/PreferencesStore.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>

namespace quizmoor {

// The finished attempts of this window, newest first, and their place in the
// preferences store. Reading and writing the store happen on a worker thread,
// one at a time and in the order asked, so a long history never stops the
// window; the list changes only on the UI thread, when a step has ended.
//
// Records added here are shown at once and count as unsaved until a write
// has stored them. Every write re-reads what is stored now under the store's
// lock and adds the unsaved records in front, so instances sharing a store
// keep each other's results; a store that cannot be read is copied aside
// byte for byte before anything is written over it.
class QUIZMOOR_APP_EXPORT ResultHistory : public QObject {
    Q_OBJECT

public:
    static constexpr const char* storeKey = results::storeKey;

    // now names the copies of an unreadable store; it is read on the UI thread.
    ResultHistory(PreferencesStore* store, std::function<QDateTime()> now, QObject* parent = nullptr);
    // Waits for the step that runs; steps not started yet are dropped.
    ~ResultHistory() override;

    const QList<ResultRecord>& records() const { return m_records; }
    // The first unsavedCount() records are not stored yet.
    int unsavedCount() const { return m_unsavedCount; }
    // The stored list has arrived (or could not be read).
    bool isLoaded() const { return m_loaded; }
    // A write of the unsaved records runs or waits.
    bool isSaving() const;
    // Nothing runs and nothing waits.
    bool isIdle() const { return !m_running && m_steps.isEmpty(); }

    void load();
    // Shows the record first at once and stores it.
    void add(const ResultRecord& record);
    // Tries again to store the unsaved records.
    void saveAgain();
    // Empties what is stored, and the list once that has worked.
    void clear();

signals:
    // The list, the count of unsaved records or the state changed.
    void changed();
    // Records were written to the store: the newest first.
    void stored(const QList<ResultRecord>& records);
    // Something went wrong that the user must hear about, in words.
    void failed(const QString& message);
    // The last waiting step has ended.
    void idle();

private:
    enum class Step { Load, Write, Clear };
    struct Outcome {
        StoreResult result;
        QList<ResultRecord> records; // what is stored after the step
        QString unreadable; // why what was stored could not be read, if it could not
    };

    void enqueue(Step step);
    void runNext();
    void finish(Step step, int unsavedAtStart, const Outcome& outcome);

    static Outcome readStore(PreferencesStore* store);
    static Outcome writeStore(
        PreferencesStore* store, const QList<ResultRecord>& unsaved, bool clear, const QDateTime& now);

    PreferencesStore* m_store = nullptr;
    std::function<QDateTime()> m_now;
    QList<ResultRecord> m_records;
    int m_unsavedCount = 0;
    bool m_loaded = false;
    bool m_running = false;
    Step m_runningStep = Step::Load;
    QList<Step> m_steps;
    QFuture<Outcome> m_future;
};

} // namespace quizmoor
