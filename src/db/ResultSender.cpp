/*
 * Runs the outbox's sends on a background thread and mirrors their progress on the thread that
 * owns the sender. Public calls are posted to the worker, which looks up the address, opens or
 * reuses a connection, checks the schema once per connection and lets the outbox send its batches.
 * Its signals come back queued to the setters, which keep the last value and emit on a change.
 * Because the worker handles one call at a time, a timer tick and an added result cannot send at
 * the same moment.
 */
#include "db/ResultSender.h"

#include "db/Logging.h"
#include "db/ResultOutbox.h"
#include "db/ResultsDatabase.h"

#include <QThread>
#include <QTimer>

namespace quizmoor {

// Lives on the sender's thread; owns the connection and the timer there.
class ResultSenderWorker : public QObject {
    Q_OBJECT

public:
    // m_outbox is built from m_store, so m_store has to stay declared before it.
    explicit ResultSenderWorker(PreferencesStore* store)
        : m_store(store)
        , m_outbox(*m_store)
    { }

    void start()
    {
        // Created here and not in the constructor, which runs on another thread: a timer must be
        // started on the thread it lives in.
        m_timer = new QTimer(this);
        m_timer->setInterval(ResultSender::intervalMs);
        connect(m_timer, &QTimer::timeout, this, &ResultSenderWorker::send);
        m_timer->start();
        if (!address().isEmpty()) {
            if (const StoreResult queued = m_outbox.requeueNewest(ResultSender::requeuedAtStart); !queued.ok)
                emit errorChanged(queued.error);
        }
        send();
    }

    void add(const ResultRecord& record)
    {
        // Without an address the result stays in the local list alone; once one is set, start()
        // queues the newest of those that carry an id.
        if (address().isEmpty())
            return;
        if (const StoreResult queued = m_outbox.add({ record }); !queued.ok) {
            emit errorChanged(
                QStringLiteral("The result could not be queued for the results database: ") + queued.error);
            return;
        }
        send();
    }

    void send()
    {
        const QString uri = address();
        if (uri.isEmpty()) {
            m_database.reset();
            return;
        }
        // The order tells a listener the story of one send: sending, the count, the outcome,
        // finished. An empty error clears the one from an earlier send. With no address none of
        // these are emitted.
        emit sendingChanged(true);
        emit waitingChanged(m_outbox.count());
        const QString error = sendTo(uri);
        emit errorChanged(error);
        emit sendingChanged(false);
    }

    void stop()
    {
        // Must run on the worker's thread, where the connection was opened and the timer started.
        m_database.reset();
        delete m_timer;
        m_timer = nullptr;
    }

signals:
    void waitingChanged(int count);
    void errorChanged(const QString& error);
    void sendingChanged(bool sending);
    void sent(int count);

private:
    QString address()
    {
        const StoredValue stored = m_store->read(QString::fromLatin1(results::databaseKey));
        return stored.state == StoredValue::State::Read ? QString::fromUtf8(stored.bytes).trimmed()
                                                        : QString();
    }

    // The reason the send stopped, or nothing.
    QString sendTo(const QString& uri)
    {
        // Nothing queued means no connection is made. An unreadable outbox counts as -1 and goes
        // on, so that the outbox's own sendTo() can report the reason.
        if (m_outbox.count() == 0)
            return QString();
        // A changed address, or a connection that failure() has closed, leads to a new one.
        // m_schemaReady belongs to the connection and is cleared with it, as the new address may
        // lead to a database without tables.
        if (!m_database || uri != m_uri || !m_database->isOpen()) {
            m_database = std::make_unique<ResultsDatabase>();
            m_uri = uri;
            m_schemaReady = false;
            if (const ResultsDatabase::Outcome opened = m_database->open(uri); !opened.ok) {
                m_database.reset();
                emit waitingChanged(m_outbox.count());
                return opened.error;
            }
        }
        if (!m_schemaReady) {
            if (const ResultsDatabase::Outcome schema = m_database->ensureSchema(); !schema.ok) {
                m_database.reset();
                emit waitingChanged(m_outbox.count());
                return schema.error;
            }
            m_schemaReady = true;
        }
        const ResultOutbox::SendOutcome outcome = m_outbox.sendTo(*m_database);
        // Reported after a failure as well: if the second of three batches of 100 fails, sent
        // still carries the first 100.
        emit waitingChanged(outcome.waiting);
        if (outcome.sent > 0)
            emit sent(outcome.sent);
        // After a failure the next try connects anew: the server may have
        // dropped this connection, and the driver does not always know.
        if (!outcome.ok)
            m_database.reset();
        return outcome.error;
    }

    PreferencesStore* m_store = nullptr;
    ResultOutbox m_outbox;
    std::unique_ptr<ResultsDatabase> m_database;
    QString m_uri;
    bool m_schemaReady = false;
    QTimer* m_timer = nullptr;
};

ResultSender::ResultSender(PreferencesStore* store, QObject* parent)
    : QObject(parent)
    , m_thread(new QThread(this))
    , m_worker(new ResultSenderWorker(store))
{
    m_thread->setObjectName(QStringLiteral("quizmoor-result-sender"));
    m_worker->moveToThread(m_thread);
    // The worker lives on another thread, so these connections are queued and the setters run on
    // the sender's thread; the members they change need no lock.
    connect(m_worker, &ResultSenderWorker::waitingChanged, this, &ResultSender::setWaiting);
    connect(m_worker, &ResultSenderWorker::errorChanged, this, &ResultSender::setLastError);
    connect(m_worker, &ResultSenderWorker::sendingChanged, this, &ResultSender::setSending);
    connect(m_worker, &ResultSenderWorker::sent, this, &ResultSender::sent);
}

ResultSender::~ResultSender()
{
    // A blocking call to a thread that does not run would never return. If start() was not called
    // there is no timer or connection to close.
    if (m_thread->isRunning()) {
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->stop(); }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    }
    delete m_worker;
}

void ResultSender::start()
{
    if (m_thread->isRunning())
        return;
    m_thread->start();
    // Posted to the worker's event queue and run once the thread's event loop is up.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->start(); });
}

void ResultSender::add(const ResultRecord& record)
{
    // The record is copied into the call, so the caller need not keep it. A call made before
    // start() waits in the queue until the thread runs.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, record] { worker->add(record); });
}

void ResultSender::sendNow()
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->send(); });
}

void ResultSender::setWaiting(int count)
{
    // m_waiting begins at -1, so a first report of an unreadable outbox emits nothing.
    if (count == m_waiting)
        return;
    m_waiting = count;
    emit waitingCountChanged(count);
}

void ResultSender::setLastError(const QString& error)
{
    if (error == m_lastError)
        return;
    m_lastError = error;
    emit lastErrorChanged(error);
}

void ResultSender::setSending(bool sending)
{
    if (sending == m_sending)
        return;
    m_sending = sending;
    emit sendingChanged(sending);
}

} // namespace quizmoor

#include "ResultSender.moc"
