/*
 * Keeps the finished attempts in one list whose first m_unsavedCount entries still await storing,
 * and moves them to and from the store in queued steps. Each public request puts a step in
 * m_steps, and runNext() starts the first one when none is running. The worker gets the store
 * pointer and copies of the records, never the members, and returns an Outcome. finish() merges
 * that Outcome with what was added meanwhile, announces the change and calls runNext() for the
 * next step.
 */
#include "gui/results/ResultHistory.h"

#include "gui/Logging.h"

#include <QFutureWatcher>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

namespace quizmoor {

namespace {

// The stored results, or nothing (and why) when the bytes are not a list of them.
std::optional<QList<ResultRecord>> decodeResults(const QByteArray& bytes, QString& why)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // Asked after the conversion, since only decoding sets the error. Without this check bad bytes
    // would come through as replacement characters, and altered results could pass as real ones.
    if (decoder.hasError()) {
        why = QStringLiteral("it is not UTF-8 text");
        return std::nullopt;
    }
    std::optional<QList<ResultRecord>> records = results::fromJsonText(text);
    if (!records)
        why = QStringLiteral("it is not a list of results");
    return records;
}

// A key beside the store that holds nothing yet; two copies within one
// second never replace each other.
QString unreadableCopyKey(PreferencesStore& store, const QDateTime& now)
{
    // For a time of 14:07:09 on 5 March 2024 the key ends in "-unreadable-20240305-140709".
    const QString key = QString::fromLatin1(ResultHistory::storeKey) + QStringLiteral("-unreadable-")
        + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = key;
    // The first free name wins: the plain key, then the same key with "-2", "-3" and so on.
    for (int n = 2; store.exists(candidate); ++n)
        candidate = key + u'-' + QString::number(n);
    return candidate;
}

} // namespace

ResultHistory::ResultHistory(PreferencesStore* store, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_now(std::move(now))
{ }

// The wait returns at once when no step was ever started. The outcome of a step that was still
// running is neither merged nor announced, though what it wrote stays in the store.
ResultHistory::~ResultHistory()
{
    // The worker uses the store, which may go once the history is gone.
    m_future.waitForFinished();
}

bool ResultHistory::isSaving() const
{
    // A write may still wait here after an earlier step stored everything; runNext() will drop it,
    // so it does not count as saving.
    if (m_unsavedCount == 0)
        return false;
    return (m_running && m_runningStep == Step::Write) || m_steps.contains(Step::Write);
}

void ResultHistory::load()
{
    enqueue(Step::Load);
}

void ResultHistory::add(const ResultRecord& record)
{
    // The record goes in front and the count rises together, which keeps the unsaved records at
    // the head of the list.
    m_records.prepend(record);
    ++m_unsavedCount;
    // Queued before changed() so that listeners already see isSaving(). Without a store the step
    // ends inside this call, and its failed() and changed() come first.
    enqueue(Step::Write);
    emit changed();
}

void ResultHistory::saveAgain()
{
    enqueue(Step::Write);
    emit changed();
}

void ResultHistory::clear()
{
    enqueue(Step::Clear);
}

// Only waiting writes are compared. A running write copied its records when it started and would
// miss a newer one.
void ResultHistory::enqueue(Step step)
{
    // One waiting write stores every unsaved record, so a second adds nothing.
    if (step == Step::Write && m_steps.contains(Step::Write))
        return;
    m_steps << step;
    runNext();
}

void ResultHistory::runNext()
{
    if (m_running)
        return;
    if (m_steps.isEmpty()) {
        emit idle();
        return;
    }
    const Step step = m_steps.takeFirst();
    // The step still passes through finish(), so the queue drains and a write or clear reports its
    // failure. The outcome carries the already stored part of the list, so a load leaves the list
    // as it was.
    if (!m_store) {
        qCWarning(lcGui) << "results not kept: no preferences store is registered";
        finish(step, m_unsavedCount,
            { { false, QStringLiteral("there is no place to store them") }, m_records.mid(m_unsavedCount),
                {} });
        return;
    }
    // Fixed at the start: finish() needs to know how many records this step took with it.
    const int unsaved = m_unsavedCount;
    if (step == Step::Write && unsaved == 0) {
        runNext();
        return;
    }
    m_running = true;
    m_runningStep = step;
    PreferencesStore* store = m_store;
    switch (step) {
    case Step::Load:
        m_future = QtConcurrent::run([store] { return readStore(store); });
        break;
    case Step::Write:
    case Step::Clear:
        m_future = QtConcurrent::run([store, records = m_records.mid(0, unsaved), clear = step == Step::Clear,
                                         now = m_now()] { return writeStore(store, records, clear, now); });
        break;
    }
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, step, unsaved] {
        // The watcher is inside its own signal here, so it is deleted later and its result can
        // still be read below.
        watcher->deleteLater();
        // Reset before finish(), whose closing runNext() would otherwise return without starting
        // the next step.
        m_running = false;
        finish(step, unsaved, watcher->result());
    });
    // Set after connecting, so that a step which ends quickly cannot finish unheard.
    watcher->setFuture(m_future);
}

void ResultHistory::finish(Step step, int unsavedAtStart, const Outcome& outcome)
{
    // Records added while the step ran stay in front, unsaved.
    const int addedSince = m_unsavedCount - unsavedAtStart;
    switch (step) {
    case Step::Load:
        // A load stores nothing, so all unsaved records stay in front, not just those added since
        // it began.
        m_records = m_records.mid(0, m_unsavedCount) + outcome.records;
        m_loaded = true;
        if (!outcome.unreadable.isEmpty())
            emit failed(QStringLiteral("Saved results could not be read: ") + outcome.unreadable);
        break;
    case Step::Write:
    case Step::Clear:
        if (outcome.result.ok) {
            // With 2 unsaved at the start and 3 now, addedSince is 1: that newest record stays in
            // front of the stored list and remains the only unsaved one.
            m_records = m_records.mid(0, addedSince) + outcome.records;
            m_unsavedCount = addedSince;
            m_loaded = true;
            // writeStore() puts the records it was given first, so this prefix is exactly what was
            // newly written.
            if (step == Step::Write)
                emit stored(outcome.records.mid(0, unsavedAtStart));
        } else if (step == Step::Write) {
            qCWarning(lcGui) << "finished attempt kept in memory only:" << outcome.result.error;
            emit failed(QStringLiteral("Results could not be saved: ") + outcome.result.error);
        } else {
            qCWarning(lcGui) << "results not cleared:" << outcome.result.error;
            emit failed(QStringLiteral("Results could not be cleared: ") + outcome.result.error);
        }
        break;
    }
    emit changed();
    // Last, because the next step copies the list and count that were just updated.
    runNext();
}

ResultHistory::Outcome ResultHistory::readStore(PreferencesStore* store)
{
    Outcome outcome;
    outcome.result.ok = true;
    const StoredValue stored = store->read(QString::fromLatin1(storeKey));
    if (stored.state == StoredValue::State::Unreadable) {
        // Kept as it is: nothing is written over it without a copy.
        qCWarning(lcGui) << "stored results cannot be read:" << stored.error;
        // The state that is neither Unreadable nor Read leaves the list empty and reports no
        // failure.
        outcome.unreadable = stored.error;
    } else if (stored.state == StoredValue::State::Read) {
        QString why;
        if (std::optional<QList<ResultRecord>> decoded = decodeResults(stored.bytes, why)) {
            outcome.records = std::move(*decoded);
        } else {
            qCWarning(lcGui) << "stored results cannot be read:" << why
                             << "; they are kept aside before the next write";
            outcome.unreadable = why + QStringLiteral(". A copy is kept before anything is saved over them.");
        }
    }
    return outcome;
}

ResultHistory::Outcome ResultHistory::writeStore(
    PreferencesStore* store, const QList<ResultRecord>& unsaved, bool clear, const QDateTime& now)
{
    Outcome outcome;
    QString refusal;
    outcome.result = store->update(
        QString::fromLatin1(storeKey), [&](const StoredValue& current) -> std::optional<QByteArray> {
            QList<ResultRecord> stored;
            if (current.state == StoredValue::State::Unreadable) {
                // Without its bytes no copy can be kept, so nothing is written over it.
                refusal = QStringLiteral("the stored results cannot be read (") + current.error
                    + QStringLiteral(") and are left as they are");
                return std::nullopt;
            }
            if (current.state == StoredValue::State::Read) {
                QString why;
                if (std::optional<QList<ResultRecord>> decoded = decodeResults(current.bytes, why)) {
                    stored = std::move(*decoded);
                } else {
                    // exists() and write() are called from inside update(), so the store must
                    // accept calls for another key at that point.
                    const QString copyKey = unreadableCopyKey(*store, now);
                    const StoreResult kept = store->write(copyKey, current.bytes);
                    if (!kept.ok) {
                        refusal = QStringLiteral("the unreadable stored results could not be kept aside: ")
                            + kept.error;
                        return std::nullopt;
                    }
                    qCInfo(lcGui) << "unreadable stored results kept as" << copyKey;
                }
            }
            // Unsaved C with stored B and A is written as C, B, A. A clear writes an empty list
            // and leaves out the unsaved records too.
            outcome.records = clear ? QList<ResultRecord>() : unsaved + stored;
            return results::toJsonText(outcome.records).toUtf8();
        });
    // A refusal decides the result whatever update() returned for the missing bytes, so finish()
    // does not take the records as stored.
    if (!refusal.isEmpty())
        outcome.result = { false, refusal };
    return outcome;
}

} // namespace quizmoor
