/*
 * Mirrors what a page reader delivers in one growing list: the reader's signals drive each change
 * of the records, the error and the loading flag, and stateChanged follows.
 */
#include "gui/results/SharedResults.h"

#include "db/ResultPageReader.h"

namespace quizmoor {

SharedResults::SharedResults(PreferencesStore* store, QObject* parent)
    : QObject(parent)
    , m_reader(new ResultPageReader(store, this))
{
    connect(m_reader, &ResultPageReader::pageRead, this, &SharedResults::pageRead);
    connect(m_reader, &ResultPageReader::failed, this, [this](const QString& error) {
        m_error = error;
        emit stateChanged();
    });
    connect(m_reader, &ResultPageReader::readingChanged, this, [this](bool reading) {
        m_loading = reading;
        emit stateChanged();
    });
}

bool SharedResults::hasMore() const
{
    return m_reader->hasMore();
}

void SharedResults::load(const ResultsDatabase::Filter& filter)
{
    m_filter = filter;
    m_reader->readFirst(filter);
}

void SharedResults::loadMore()
{
    // A request made while a page is still being read is dropped, not queued.
    if (m_reader->hasMore() && !m_reader->isReading())
        m_reader->readMore();
}

void SharedResults::pageRead(const QList<ResultRecord>& records, bool first)
{
    m_error.clear();
    m_loaded = true;
    if (first) {
        m_records = records;
        emit reset();
    } else if (!records.isEmpty()) {
        // Sent while the list still has its old size: with 50 records held and 20 coming, the new
        // ones take indices 50 to 69.
        emit aboutToAppend(int(records.size()));
        m_records += records;
        emit appended();
    }
    emit stateChanged();
}

} // namespace quizmoor
