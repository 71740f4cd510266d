/*
 * Reads pages of results on a background thread and hands them back by signal. A request copies
 * the filter and the page key, the worker reads with a connection it keeps between calls, and the
 * answer is posted back to deliver(), which stores the key of the following page. Each answer
 * carries the generation it was asked under, so deliver() can tell an outdated one from the
 * current one.
 */
#include "db/ResultPageReader.h"

#include "db/Logging.h"

#include <QPointer>
#include <QThread>

#include <memory>

namespace quizmoor {

// Lives on the reader's thread; owns the connection there.
class ResultPageReaderWorker : public QObject {
public:
    explicit ResultPageReaderWorker(PreferencesStore* store)
        : m_store(store)
    { }

    // An absent, unreadable or blank address counts as switched off and drops the connection. The
    // retry ends after one round: the failed connection has been reset, so reused is false in the
    // second call.
    ResultsDatabase::Page read(
        const ResultsDatabase::Filter& filter, const std::optional<ResultsDatabase::PageKey>& after)
    {
        const StoredValue stored = m_store->read(QString::fromLatin1(results::databaseKey));
        const QString uri = stored.state == StoredValue::State::Read
            ? QString::fromUtf8(stored.bytes).trimmed()
            : QString();
        ResultsDatabase::Page page;
        if (uri.isEmpty()) {
            m_database.reset();
            page.error = QStringLiteral("The results database is off: no address is set.");
            return page;
        }
        const bool reused = m_database && uri == m_uri && m_database->isOpen();
        if (!reused) {
            m_database = std::make_unique<ResultsDatabase>();
            m_uri = uri;
            if (const ResultsDatabase::Outcome opened = m_database->open(uri); !opened.ok) {
                m_database.reset();
                page.error = opened.error;
                return page;
            }
        }
        page = m_database->page(filter, after);
        if (!page.ok) {
            m_database.reset(); // the next read connects anew
            // A connection kept from before may have died with a server
            // restart since: one fresh try tells that apart from a real failure.
            if (reused)
                return read(filter, after);
        }
        return page;
    }

    void stop() { m_database.reset(); }

private:
    PreferencesStore* m_store = nullptr;
    std::unique_ptr<ResultsDatabase> m_database;
    QString m_uri;
};

// The worker gets no parent, because an object with a parent cannot be moved to another thread.
ResultPageReader::ResultPageReader(PreferencesStore* store, QObject* parent)
    : QObject(parent)
    , m_thread(new QThread(this))
    , m_worker(new ResultPageReaderWorker(store))
{
    m_thread->setObjectName(QStringLiteral("quizmoor-result-pages"));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

ResultPageReader::~ResultPageReader()
{
    // The connection has to be closed on the thread that opened it, hence the blocking call. The
    // worker is deleted once its thread has ended, so no read can still be using it.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
}

// Does not wait for a running read: raising the generation makes that answer stale, and the new
// request queues behind it.
void ResultPageReader::readFirst(const ResultsDatabase::Filter& filter)
{
    m_filter = filter;
    m_next.reset();
    ++m_generation;
    request(std::nullopt);
}

void ResultPageReader::readMore()
{
    // m_next changes in deliver(), so a second request before then would fetch the same page
    // twice.
    if (!m_next || m_reading)
        return;
    request(m_next);
}

void ResultPageReader::request(const std::optional<ResultsDatabase::PageKey>& after)
{
    setReading(true);
    QPointer<ResultPageReader> self(this);
    // The worker gets copies of these, as readFirst() may change the members while it reads.
    const quint64 generation = m_generation;
    const bool first = !after.has_value();
    QMetaObject::invokeMethod(
        m_worker, [self, worker = m_worker, filter = m_filter, after, generation, first] {
            const ResultsDatabase::Page page = worker->read(filter, after);
            // Back on the reader's thread; dropped there if the reader is gone.
            QMetaObject::invokeMethod(self, [self, generation, page, first] {
                if (self)
                    self->deliver(generation, page, first);
            });
        });
}

void ResultPageReader::deliver(quint64 generation, const ResultsDatabase::Page& page, bool first)
{
    // After two quick readFirst() calls the generation is 2; the answer marked 1 is dropped here
    // and isReading() stays true until the one marked 2 arrives.
    if (generation != m_generation)
        return; // asked under an earlier filter
    setReading(false);
    if (!page.ok) {
        qCWarning(lcDb).noquote() << "results of all machines not read:" << page.error;
        // m_next is left alone, so after a failed further page readMore() asks for that same page
        // again.
        emit failed(page.error);
        return;
    }
    m_next = page.next;
    emit pageRead(page.records, first);
}

void ResultPageReader::setReading(bool reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    emit readingChanged(reading);
}

} // namespace quizmoor
