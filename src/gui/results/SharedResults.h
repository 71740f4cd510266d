#pragma once

#include "core/model/ResultRecord.h"
#include "db/ResultsDatabase.h"
#include "gui/AppExport.h"

#include <QList>
#include <QObject>
#include <QString>

namespace quizmoor {

class PreferencesStore;
class ResultPageReader;

// The results of every machine, as far as they have been read from the
// shared database, newest first: the one list the results page's "All
// machines" shows. Pages are read off the UI thread; a new filter starts
// over, and more pages are appended on demand.
class QUIZMOOR_APP_EXPORT SharedResults : public QObject {
    Q_OBJECT

public:
    SharedResults(PreferencesStore* store, QObject* parent = nullptr);

    const QList<ResultRecord>& records() const { return m_records; }
    const ResultsDatabase::Filter& filter() const { return m_filter; }
    bool isLoading() const { return m_loading; }
    bool hasLoaded() const { return m_loaded; }
    bool hasMore() const;
    // The last failure in words; empty after a page was read.
    QString error() const { return m_error; }

    // Starts over with a filter.
    void load(const ResultsDatabase::Filter& filter);
    // Reads the page after the last one read, when there is one.
    void loadMore();

signals:
    // The list was replaced.
    void reset();
    // count records are about to follow the list, then they do.
    void aboutToAppend(int count);
    void appended();
    // Loading started or ended, or a failure came.
    void stateChanged();

private:
    void pageRead(const QList<ResultRecord>& records, bool first);

    ResultPageReader* m_reader;
    QList<ResultRecord> m_records;
    ResultsDatabase::Filter m_filter;
    QString m_error;
    bool m_loading = false;
    bool m_loaded = false;
};

} // namespace quizmoor
