#pragma once

#include "core/model/ResultRecord.h"
#include "db/ResultsDatabase.h"
#include "platform/PreferencesStore.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QThread;

namespace quizmoor {

class ResultPageReaderWorker;

// Reads "All machines" page by page on a thread of its own, for the results
// page: readFirst() starts over with a filter, readMore() fetches the page
// after the last (on scroll). The address is read from the preferences
// (results::databaseKey) before every connection. A page asked for before
// readFirst() was called again is dropped, so a slow answer never shows
// under a newer filter. Signals arrive on the thread that made the reader.
class ResultPageReader : public QObject {
    Q_OBJECT

public:
    // store must outlive the reader and be safe to use from its thread.
    explicit ResultPageReader(PreferencesStore* store, QObject* parent = nullptr);
    // Waits for a read that runs, then closes the connection.
    ~ResultPageReader() override;

    void readFirst(const ResultsDatabase::Filter& filter);
    // Nothing when no page follows or one is being read.
    void readMore();

    bool hasMore() const { return m_next.has_value(); }
    bool isReading() const { return m_reading; }

signals:
    // first: the records replace what was shown; otherwise they follow it.
    void pageRead(const QList<ResultRecord>& records, bool first);
    void failed(const QString& error);
    void readingChanged(bool reading);

private:
    void request(const std::optional<ResultsDatabase::PageKey>& after);
    void deliver(quint64 generation, const ResultsDatabase::Page& page, bool first);
    void setReading(bool reading);

    QThread* m_thread = nullptr;
    ResultPageReaderWorker* m_worker = nullptr;
    ResultsDatabase::Filter m_filter;
    std::optional<ResultsDatabase::PageKey> m_next;
    quint64 m_generation = 0;
    bool m_reading = false;
};

} // namespace quizmoor
