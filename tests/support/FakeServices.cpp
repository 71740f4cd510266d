/*
 * Answers the calls of the platform services from values that a test sets and records the calls
 * for it to check. The pickers and dialogs call back before they return, while the window's
 * readiness comes through the event loop. The file saver and the preferences store guard their
 * state with a mutex, since worker threads call them too. A save takes two steps: choosePath draws
 * the answer and write then uses it.
 */
#include "support/FakeServices.h"

#include "core/model/ResultRecord.h"

#include <QTimer>

#include <utility>

namespace quizmoor::test {

void FakeImagePicker::pickImage(Callback done)
{
    ++calls;
    done(answers.isEmpty() ? std::nullopt : answers.dequeue());
}

void FakeFileSaver::choosePath(const QString& proposedName, const QString& mimeType, PathCallback done)
{
    bool cancelled = false;
    {
        // The lock ends with this block, before the callback runs: a callback that calls write at
        // once would otherwise block on the same mutex.
        const QMutexLocker lock(&m_mutex);
        requests << Request { proposedName, mimeType, {} };
        m_pending = answers.isEmpty() ? std::nullopt : std::optional<SaveResult>(answers.dequeue());
        cancelled = m_pending && m_pending->outcome == SaveResult::Outcome::Cancelled;
    }
    if (cancelled)
        done(std::nullopt);
    else
        done(QStringLiteral("/saved/") + proposedName);
}

SaveResult FakeFileSaver::write(const QString& path, const QByteArray& bytes)
{
    const QMutexLocker lock(&m_mutex);
    // Fills in the newest request, so choosePath must have been called first.
    requests.last().bytes = bytes;
    return m_pending.value_or(SaveResult { SaveResult::Outcome::Saved, path, {} });
}

void FakeFileOpenDialog::openFile(const QString& groupLabel, const QStringList& extensions, Callback done)
{
    requests << Request { groupLabel, extensions };
    done(answers.isEmpty() ? std::nullopt : answers.dequeue());
}

void FakeConfirmDialog::ask(const ConfirmRequest& request, Callback done)
{
    requests << request;
    if (hold) {
        held << std::move(done);
        return;
    }
    // An empty queue gives true without dequeuing; otherwise the next answer is used up.
    done(answers.isEmpty() || answers.dequeue());
}

void FakeConfirmDialog::dismissAll()
{
    ++dismissals;
    // The list is emptied before the callbacks run, so one that asks again is held afresh and does
    // not alter the list being walked.
    const QList<Callback> open = std::exchange(held, {});
    for (const Callback& done : open)
        done(false);
}

bool FakePreferencesStore::isGated(const QString& key) const
{
    // The results database's own keys share the prefix, but the window reads
    // them while a gate holds the results store.
    if (key == QLatin1String(results::databaseKey) || key == QLatin1String(results::outboxKey))
        return false;
    return gate && key.startsWith(faultPrefix);
}

StoredValue FakePreferencesStore::read(const QString& key)
{
    // Waits before taking the lock, so other threads can use the store while this one is held.
    if (isGated(key))
        gate->acquire();
    const QMutexLocker lock(&m_lock);
    return readHeld(key);
}

// The caller must hold m_lock. Unreachable wins over unreadable, and a key without a value gives a
// default StoredValue.
StoredValue FakePreferencesStore::readHeld(const QString& key) const
{
    if (!reachable)
        return { StoredValue::State::Unreadable, {}, failure };
    if (unreadable.contains(key))
        return { StoredValue::State::Unreadable, {}, unreadable.value(key) };
    if (!values.contains(key))
        return {};
    return { StoredValue::State::Read, values.value(key), {} };
}

StoreResult FakePreferencesStore::write(const QString& key, const QByteArray& value)
{
    const QMutexLocker lock(&m_lock);
    if (!reachable)
        return { false, failure };
    // Only keys with the fault prefix use up the count; other writes go through and leave it
    // alone.
    if (failNextWrites > 0 && key.startsWith(faultPrefix)) {
        --failNextWrites;
        return { false, failure };
    }
    writes << qMakePair(key, value);
    values.insert(key, value);
    // A successful write replaces the bad value, so the key can be read again.
    unreadable.remove(key);
    return { true, {} };
}

StoreResult FakePreferencesStore::remove(const QString& key)
{
    const QMutexLocker lock(&m_lock);
    if (!reachable)
        return { false, failure };
    values.remove(key);
    unreadable.remove(key);
    return { true, {} };
}

StoreResult FakePreferencesStore::update(const QString& key, const Change& change)
{
    // Read, change and write as one step, as the real store does; a gate
    // holds the caller before the step, never inside it.
    if (isGated(key))
        gate->acquire();
    const QMutexLocker lock(&m_lock);
    // The change also sees an unreadable state and can decide on it. Returning nothing leaves the
    // store as it is and counts as success.
    const std::optional<QByteArray> next = change(readHeld(key));
    if (!next)
        return { true, {} };
    // write takes m_lock again on this thread, which is why the mutex is recursive.
    return write(key, *next);
}

bool FakeWindowService::initialise()
{
    calls << QStringLiteral("initialise");
    return initialiseResult;
}

void FakeWindowService::waitUntilReadyToShow(const WindowOptions& opts, std::function<void()> ready)
{
    calls << QStringLiteral("waitUntilReadyToShow");
    options = opts;
    // Like the real window, readiness comes later from the event loop.
    QTimer::singleShot(0, [ready = std::move(ready)] { ready(); });
}

void FakeWindowService::setTitle(const QString& title)
{
    calls << QStringLiteral("setTitle:") + title;
}

void FakeWindowService::setFullScreen(bool fullScreen)
{
    calls << QStringLiteral("setFullScreen:")
            + (fullScreen ? QStringLiteral("true") : QStringLiteral("false"));
}

void FakeWindowService::show()
{
    calls << QStringLiteral("show");
}

void FakeWindowService::focus()
{
    calls << QStringLiteral("focus");
}

} // namespace quizmoor::test
