/*
 * Keeps the outbox and the local results list in step and moves queued records into the database
 * in batches. Reads go through decode() and changes through updateList(), which alters a list
 * inside one store update and logs a failure. The id links all three places: giveIds() saves it to
 * the local list first, add() then queues the record under it, and sendTo() inserts a batch before
 * remove() drops the same ids. No list is kept between calls, so each method works from what the
 * store holds at that moment.
 */
#include "db/ResultOutbox.h"

#include "db/Logging.h"
#include "db/ResultsDatabase.h"

#include <QSet>
#include <QStringDecoder>
#include <QUuid>

namespace quizmoor {

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// fromString() gives a null id for text it cannot parse, so an empty, malformed or all-zero id
// counts as missing.
bool hasValidId(const ResultRecord& record)
{
    return !QUuid::fromString(record.id).isNull();
}

// Two records of one attempt, whatever ids they carry.
bool sameAttempt(ResultRecord a, ResultRecord b)
{
    // The parameters are copies, so clearing fields here leaves the callers' lists untouched.
    a.id.clear();
    b.id.clear();
    a.machine.clear();
    b.machine.clear();
    return a == b;
}

// An absent value is an empty list, not an error. Unreadable bytes, broken UTF-8 and text that is
// no list of results give nothing and set error; callers must keep these apart, or a damaged list
// would pass for an empty one.
std::optional<QList<ResultRecord>> decode(const StoredValue& value, QString& error, const QString& what)
{
    switch (value.state) {
    case StoredValue::State::Absent:
        return QList<ResultRecord>();
    case StoredValue::State::Unreadable:
        error = what + QStringLiteral(" cannot be read: ") + value.error;
        return std::nullopt;
    case StoredValue::State::Read:
        break;
    }
    // The decoder replaces malformed bytes instead of failing. Without the hasError() check, which
    // has to follow the conversion, the replacements could be written back by the next update.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(value.bytes);
    std::optional<QList<ResultRecord>> records;
    if (!decoder.hasError())
        records = results::fromJsonText(text);
    if (!records)
        error = what + QStringLiteral(" cannot be read: it is not a list of results");
    return records;
}

// Changes the list under key in one update; change returns false to keep it.
StoreResult updateList(PreferencesStore& store, const QString& listKey, const QString& what,
    const std::function<bool(QList<ResultRecord>&)>& change)
{
    // The callback returns nothing both for an unreadable list and for a change that was not
    // needed. refusal carries the first case out, so that it ends as an error and the second does
    // not.
    QString refusal;
    StoreResult result = store.update(listKey, [&](const StoredValue& current) -> std::optional<QByteArray> {
        std::optional<QList<ResultRecord>> records = decode(current, refusal, what);
        // Left as it is: nothing is written over a list that cannot be read.
        if (!records || !change(*records))
            return std::nullopt;
        return results::toJsonText(*records).toUtf8();
    });
    if (!refusal.isEmpty())
        result = { false, refusal };
    if (!result.ok)
        qCWarning(lcDb).noquote() << what << "not changed:" << result.error;
    return result;
}

const QString outboxName = QStringLiteral("The results waiting to be sent");
const QString localName = QStringLiteral("The stored results");

} // namespace

ResultOutbox::ResultOutbox(PreferencesStore& store)
    : m_store(store)
{ }

ResultOutbox::Contents ResultOutbox::contents() const
{
    // An empty records list means nothing is queued; an unset one means the outbox could not be
    // read, with the reason in error.
    Contents contents;
    contents.records = decode(m_store.read(key(results::outboxKey)), contents.error, outboxName);
    return contents;
}

int ResultOutbox::count() const
{
    const Contents now = contents();
    return now.records ? int(now.records->size()) : -1;
}

// If the local list cannot be read or written this fails, and records may by then hold ids that
// were never saved. Callers must not store them in that case; add() and sendTo() both return at
// once.
StoreResult ResultOutbox::giveIds(QList<ResultRecord>& records)
{
    QList<qsizetype> missing;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!hasValidId(records.at(i)))
            missing << i;
    }
    if (missing.isEmpty())
        return { true, QString() };
    // The local list first: an id given there is found again by a later try,
    // so one attempt never reaches the database under two ids.
    return updateList(m_store, key(results::storeKey), localName, [&](QList<ResultRecord>& local) {
        bool changed = false;
        for (const qsizetype i : std::as_const(missing)) {
            ResultRecord& record = records[i];
            // Searches the list as changed so far. Two equal records without ids and one local
            // copy: the first gets a new id, which is written to the copy, and the second finds it
            // there, so both end up with the same id.
            const auto known = std::find_if(local.cbegin(), local.cend(), [&](const ResultRecord& stored) {
                return hasValidId(stored) && sameAttempt(stored, record);
            });
            if (known != local.cend()) {
                record.id = known->id;
                continue;
            }
            record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Only the first equal local copy without an id takes the new one. A record with no
            // local copy still gets its id, but then nothing changes in the local list.
            for (ResultRecord& stored : local) {
                if (!hasValidId(stored) && sameAttempt(stored, record)) {
                    stored.id = record.id;
                    changed = true;
                    break;
                }
            }
        }
        return changed;
    });
}

StoreResult ResultOutbox::add(const QList<ResultRecord>& records)
{
    // Ids are given to a copy, so the caller's records stay as they were. The local list and the
    // outbox are two separate updates; a process ending between them leaves an id in the local
    // list that requeueNewest() can still pick up.
    QList<ResultRecord> adding = records;
    if (const StoreResult given = giveIds(adding); !given.ok)
        return given;
    return updateList(m_store, key(results::outboxKey), outboxName, [&](QList<ResultRecord>& waiting) {
        // Built inside the update, so records queued by another process count too. With a waiting,
        // adding a, b and b leaves a and b: each accepted id joins the set at once.
        QSet<QString> ids;
        for (const ResultRecord& record : std::as_const(waiting))
            ids.insert(record.id);
        bool changed = false;
        for (const ResultRecord& record : std::as_const(adding)) {
            if (!ids.contains(record.id)) {
                ids.insert(record.id);
                waiting << record;
                changed = true;
            }
        }
        return changed;
    });
}

StoreResult ResultOutbox::remove(const QStringList& ids)
{
    const QSet<QString> leaving(ids.cbegin(), ids.cend());
    // Unknown ids are ignored, and when none match the list is not written again.
    return updateList(m_store, key(results::outboxKey), outboxName, [&](QList<ResultRecord>& waiting) {
        return waiting.removeIf([&](const ResultRecord& record) { return leaving.contains(record.id); }) > 0;
    });
}

StoreResult ResultOutbox::requeueNewest(int count)
{
    QString error;
    const std::optional<QList<ResultRecord>> local
        = decode(m_store.read(key(results::storeKey)), error, localName);
    if (!local)
        return { false, error };
    QList<ResultRecord> newest;
    // Reads from the front, which relies on the local list being stored newest first. Records
    // without a valid id are passed over and do not use up the count; a count of zero or less
    // queues nothing.
    for (const ResultRecord& record : *local) {
        if (newest.size() >= count)
            break;
        if (hasValidId(record))
            newest << record;
    }
    return newest.isEmpty() ? StoreResult { true, QString() } : add(newest);
}

StoreResult ResultOutbox::addLocalHistory()
{
    QString error;
    const std::optional<QList<ResultRecord>> local
        = decode(m_store.read(key(results::storeKey)), error, localName);
    if (!local)
        return { false, error };
    return local->isEmpty() ? StoreResult { true, QString() } : add(*local);
}

// batchSize must be above zero, because done advances by the size of each batch. With 250 records
// and a size of 100 the batches hold 100, 100 and 50.
ResultOutbox::SendOutcome ResultOutbox::sendTo(ResultsDatabase& database, int batchSize)
{
    SendOutcome outcome;
    Contents waiting = contents();
    if (!waiting.records) {
        outcome.error = waiting.error;
        outcome.waiting = -1;
        return outcome;
    }
    QList<ResultRecord> records = std::move(*waiting.records);
    // Results queued without an id (by hand, or by an older program) get
    // theirs before anything is sent, and keep it in the outbox.
    if (std::any_of(records.cbegin(), records.cend(), [](const ResultRecord& r) { return !hasValidId(r); })) {
        // giveIds() changes records in place and keeps their order, so a position found in this
        // copy leads to the new id in records.
        const QList<ResultRecord> before = records;
        if (StoreResult given = giveIds(records); !given.ok) {
            outcome.error = given.error;
            outcome.waiting = int(records.size());
            return outcome;
        }
        // The outbox may have changed since it was read, so entries are matched by value and not
        // by position. Those queued meanwhile without an id have no match and wait for the next
        // send.
        const StoreResult kept
            = updateList(m_store, key(results::outboxKey), outboxName, [&](QList<ResultRecord>& now) {
                  bool changed = false;
                  for (ResultRecord& record : now) {
                      if (hasValidId(record))
                          continue;
                      const qsizetype at = before.indexOf(record);
                      if (at >= 0) {
                          record.id = records.at(at).id;
                          changed = true;
                      }
                  }
                  return changed;
              });
        if (!kept.ok) {
            outcome.error = kept.error;
            outcome.waiting = int(records.size());
            return outcome;
        }
    }

    qsizetype done = 0;
    while (done < records.size()) {
        const QList<ResultRecord> batch = records.mid(done, batchSize);
        // Insert first, remove after: the other order could lose a batch when the process ends in
        // between.
        const ResultsDatabase::Outcome stored = database.insert(batch);
        if (!stored.ok) {
            outcome.error = stored.error;
            break;
        }
        QStringList ids;
        for (const ResultRecord& record : batch)
            ids << record.id;
        // When the removal fails the batch is in the database and also still queued. It is not
        // counted as sent, and the next send inserts it again without adding rows.
        if (const StoreResult removed = remove(ids); !removed.ok) {
            outcome.error = QStringLiteral("The results were sent but stay queued: ") + removed.error;
            break;
        }
        done += batch.size();
        outcome.sent += int(batch.size());
    }
    // Counted afresh, since others may have queued results during the send. With one such result
    // the outcome is still ok, with waiting at 1; an outbox that cannot be read gives -1 and is
    // not ok.
    outcome.waiting = count();
    outcome.ok = outcome.error.isEmpty() && outcome.waiting >= 0;
    if (outcome.ok && outcome.waiting > 0)
        qCInfo(lcDb) << outcome.waiting << "results were queued while sending; they go next time";
    if (!outcome.error.isEmpty())
        qCWarning(lcDb).noquote() << "results not sent:" << outcome.error;
    return outcome;
}

} // namespace quizmoor
