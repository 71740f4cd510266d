/*
 * Queues store operations and runs them one at a time on a worker thread, so the interface does
 * not wait for the disk. Public calls update the members and enqueue a step; runNext starts it,
 * and finish takes its outcome back on the owner's thread before the next one starts. The static
 * functions do the storing and work from their arguments alone, so the worker touches no member.
 * What ties a state to its exam is a digest of the exam's stored bytes: begin or takeOffer must
 * supply one before a recorded state is written, and loading rejects a pair that does not match.
 */
#include "gui/exam/AttemptJournal.h"

#include "core/model/ExamFile.h"
#include "gui/Logging.h"

#include <QFutureWatcher>

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace quizmoor {

namespace {

// Finds a free key by counting up from 2. If "attempt-unreadable-20300102-030405" is taken, the
// next tries end in "-2" and "-3".
QString keptAsideKey(PreferencesStore& store, const QString& key, const QDateTime& now)
{
    const QString base
        = key + QStringLiteral("-unreadable-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = base;
    for (int n = 2; store.exists(candidate); ++n)
        candidate = base + u'-' + QString::number(n);
    return candidate;
}

// Copies what is stored under key aside, byte for byte, then removes it.
StoreResult setAside(PreferencesStore& store, const QString& key, const QDateTime& now)
{
    const StoredValue stored = store.read(key);
    // Nothing stored counts as success, so a missing exam does not make setting an attempt aside
    // fail.
    if (stored.state == StoredValue::State::Absent)
        return { true, {} };
    // Without readable bytes there is nothing to copy, so the entry is left where it is.
    if (stored.state == StoredValue::State::Unreadable)
        return { false, stored.error };
    const QString copy = keptAsideKey(store, key, now);
    // The original is removed only after the copy is written; a failed write leaves it in place.
    if (const StoreResult kept = store.write(copy, stored.bytes); !kept.ok)
        return kept;
    qCInfo(lcGui) << "unreadable stored attempt kept as" << copy;
    return store.remove(key);
}

} // namespace

AttemptJournal::AttemptJournal(PreferencesStore* store, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_now(std::move(now))
{ }

AttemptJournal::~AttemptJournal()
{
    if (m_running) {
        // The finished handler will not run any more, so the digest of a Begin under way is picked
        // up here. The waiting Record steps below need it.
        m_future.waitForFinished();
        if (m_future.result().result.ok && !m_future.result().digest.isEmpty())
            m_digest = m_future.result().digest;
    }
    // The program is ending: what is still asked for is done here, so the
    // last state of a running attempt is not lost with the window. Only a
    // load names anything by the time, and the owner that tells it may be
    // going too.
    while (m_store && !m_steps.isEmpty()) {
        const Step step = m_steps.takeFirst();
        if (step.kind == Kind::Load || (step.kind == Kind::Record && m_digest.isEmpty()))
            continue;
        // The empty time is enough because only a Load uses it, and those are skipped above.
        const Outcome outcome = run(m_store, step, m_digest, QDateTime());
        // A failed Begin empties the digest, which makes the loop pass over the states recorded
        // after it.
        if (step.kind == Kind::Begin)
            m_digest = outcome.result.ok ? outcome.digest : QByteArray();
        else if (step.kind == Kind::Clear)
            m_digest.clear();
    }
}

void AttemptJournal::load()
{
    enqueue({ Kind::Load, {}, {} });
}

std::optional<AttemptJournal::Offer> AttemptJournal::takeOffer()
{
    std::optional<Offer> offer = std::exchange(m_offer, std::nullopt);
    if (offer) {
        // Later states must carry the digest of the exam already in the store, since that exam is
        // not written again when an attempt is resumed.
        m_digest = offer->state.examDigest;
        m_reported = false;
    }
    emit offerChanged();
    return offer;
}

// The digest stays empty until the Begin step has succeeded. States recorded meanwhile wait behind
// it in the queue and get the new digest when their turn comes.
void AttemptJournal::begin(const Exam& exam, const AttemptState& state)
{
    m_digest.clear();
    m_reported = false;
    // A new attempt writes over the one offered.
    if (m_offer) {
        m_offer.reset();
        emit offerChanged();
    }
    enqueue({ Kind::Begin, exam, state });
}

void AttemptJournal::record(const AttemptState& state)
{
    enqueue({ Kind::Record, {}, state });
}

void AttemptJournal::clear()
{
    // Emptied at once, so a state recorded after the end and before another begin is dropped by
    // runNext.
    m_digest.clear();
    if (m_offer) {
        m_offer.reset();
        emit offerChanged();
    }
    enqueue({ Kind::Clear, {}, {} });
}

// Prunes the waiting steps before adding the new one; the step already running is not in the list
// and goes on. With Begin and a first Record waiting, a second Record leaves Begin and the second,
// and a Clear then leaves just the Clear.
void AttemptJournal::enqueue(Step step)
{
    // Only the newest state matters; an ended or new attempt makes every
    // waiting state of the one before pointless.
    const auto waitingState = [](const Step& s) { return s.kind == Kind::Record; };
    if (step.kind != Kind::Load)
        m_steps.removeIf(waitingState);
    if (step.kind == Kind::Clear)
        m_steps.removeIf([](const Step& s) { return s.kind == Kind::Begin; });
    m_steps << std::move(step);
    runNext();
}

// Called after every enqueue and after every finished step. The running flag ensures that two
// steps never work on the store at once, which the order of the writes depends on.
void AttemptJournal::runNext()
{
    if (m_running)
        return;
    if (m_steps.isEmpty()) {
        emit idle();
        return;
    }
    const Step step = m_steps.takeFirst();
    if (!m_store) {
        qCWarning(lcGui) << "attempt not kept against a crash: no preferences store is registered";
        m_steps.clear();
        emit idle();
        return;
    }
    if (step.kind == Kind::Record && m_digest.isEmpty()) {
        // Its exam could not be stored, so a state alone could never resume.
        runNext();
        return;
    }
    m_running = true;
    // The captures are evaluated here, on the calling thread: the clock is read now, and the
    // digest is the one left by the steps finished so far. The worker gets copies.
    m_future = QtConcurrent::run(
        [store = m_store, step, digest = m_digest, now = m_now()] { return run(store, step, digest, now); });
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, step] {
        watcher->deleteLater();
        // Cleared before finish, whose signals may lead a listener to ask for another step. That
        // step can then start at once, and the runNext below returns because the flag is set
        // again.
        m_running = false;
        finish(step, watcher->result());
        runNext();
    });
    // Set after connecting, so that a step that ends very quickly is still noticed.
    watcher->setFuture(m_future);
}

void AttemptJournal::finish(const Step& step, const Outcome& outcome)
{
    switch (step.kind) {
    case Kind::Load:
        if (!outcome.unreadable.isEmpty())
            emit failed(outcome.unreadable);
        if (outcome.offer) {
            m_offer = outcome.offer;
            emit offerChanged();
        }
        return;
    case Kind::Begin:
        // An attempt ended or replaced meanwhile has nothing to point at.
        if (std::any_of(m_steps.cbegin(), m_steps.cend(),
                [](const Step& s) { return s.kind == Kind::Clear || s.kind == Kind::Begin; }))
            return;
        if (outcome.result.ok)
            m_digest = outcome.digest;
        break;
    case Kind::Record:
    case Kind::Clear:
        break;
    }
    // One message per attempt is enough, as a full or locked store would fail again on every
    // change. Starting or resuming an attempt rearms it.
    if (!outcome.result.ok && !m_reported) {
        m_reported = true;
        qCWarning(lcGui) << "attempt journal step failed:" << outcome.result.error;
        emit failed(step.kind == Kind::Clear
                ? QStringLiteral("The ended attempt could not be removed from the saved state: ")
                    + outcome.result.error
                : QStringLiteral("The attempt is not kept against a crash: ") + outcome.result.error);
    }
}

AttemptJournal::Outcome AttemptJournal::run(
    PreferencesStore* store, const Step& step, const QByteArray& digest, const QDateTime& now)
{
    switch (step.kind) {
    case Kind::Load:
        return loadStored(store, now);
    case Kind::Begin:
        return beginStored(store, step.exam, step.state);
    case Kind::Record: {
        AttemptState state = step.state;
        // The caller's state need not know the digest; it is stamped on here, just before
        // encoding.
        state.examDigest = digest;
        return { store->write(QString::fromLatin1(stateKey), attemptstate::encode(state)), {}, {}, {} };
    }
    case Kind::Clear: {
        // The state goes first: an exam left without one is never offered.
        StoreResult result = store->remove(QString::fromLatin1(stateKey));
        if (result.ok)
            result = store->remove(QString::fromLatin1(examKey));
        return { result, {}, {}, {} };
    }
    }
    return {};
}

// Removes the old state, writes the exam, then writes the first state. A crash after any of these
// leaves either no state, which loads as nothing to resume, or a complete pair.
AttemptJournal::Outcome AttemptJournal::beginStored(
    PreferencesStore* store, const Exam& exam, const AttemptState& state)
{
    Outcome outcome;
    // No state may point at the new exam before it is whole.
    outcome.result = store->remove(QString::fromLatin1(stateKey));
    if (!outcome.result.ok)
        return outcome;
    // The digest is taken from the very bytes that are written, because loadStored computes it
    // from the bytes it reads back.
    const QByteArray bytes = ExamFile::serialize(exam);
    outcome.result = store->write(QString::fromLatin1(examKey), bytes);
    if (!outcome.result.ok)
        return outcome;
    AttemptState first = state;
    first.examDigest = attemptstate::digest(bytes);
    outcome.result = store->write(QString::fromLatin1(stateKey), attemptstate::encode(first));
    if (outcome.result.ok)
        outcome.digest = first.examDigest;
    return outcome;
}

AttemptJournal::Outcome AttemptJournal::loadStored(PreferencesStore* store, const QDateTime& now)
{
    Outcome outcome;
    // A Load reports trouble through the unreadable text instead, so its result stays ok.
    outcome.result.ok = true;
    const StoredValue stored = store->read(QString::fromLatin1(stateKey));
    if (stored.state == StoredValue::State::Absent)
        return outcome;
    // An entry that cannot be read is reported and left in place, as there are no bytes to keep
    // aside.
    if (stored.state == StoredValue::State::Unreadable) {
        qCWarning(lcGui) << "stored attempt cannot be read:" << stored.error;
        outcome.unreadable = QStringLiteral("The interrupted attempt could not be read: ") + stored.error;
        return outcome;
    }

    QString why;
    std::optional<Offer> offer;
    // Each check runs only if the one before it passed, and the first to fail leaves its reason in
    // why: decoding, exam present, digest equal, exam readable, state fitting the exam.
    if (std::optional<AttemptState> state = attemptstate::decode(stored.bytes, &why)) {
        const StoredValue examBytes = store->read(QString::fromLatin1(examKey));
        if (examBytes.state != StoredValue::State::Read) {
            why = QStringLiteral("its questions are missing");
        } else if (attemptstate::digest(examBytes.bytes) != state->examDigest) {
            why = QStringLiteral("its questions were changed");
        } else if (std::optional<Exam> exam = ExamFile::read(examBytes.bytes, &why)) {
            if (attemptstate::fits(*state, *exam, &why))
                offer = Offer { std::move(*state), std::move(*exam) };
        }
    }
    if (offer) {
        outcome.offer = std::move(offer);
        return outcome;
    }
    qCWarning(lcGui) << "stored attempt cannot be resumed:" << why;
    // The state is moved first, and the exam only if that worked. Otherwise the state's error is
    // carried over, so the message below gives the failure that came first.
    const StoreResult state = setAside(*store, QString::fromLatin1(stateKey), now);
    const StoreResult exam = state.ok ? setAside(*store, QString::fromLatin1(examKey), now) : state;
    outcome.unreadable = QStringLiteral("The interrupted attempt could not be read: ") + why
        + (exam.ok ? QStringLiteral(". It was kept aside.")
                   : QStringLiteral(". It could not be kept aside: ") + exam.error);
    return outcome;
}

} // namespace quizmoor
