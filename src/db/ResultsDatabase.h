#pragma once

#include "core/model/ResultRecord.h"
#include "core/results/DatabaseUri.h"

#include <QList>
#include <QString>

#include <optional>

class QSqlError;

namespace quizmoor {

// One connection to the shared results database (PostgreSQL, QPSQL driver).
// A connection belongs to the thread that made the object: use it there
// only, one object per thread. Every value goes to the server as a bound
// parameter; failures come back as the server's reason in words.
//
// In the table a record's details are a JSON string holding the details
// text as it is, so a record read back equals the one sent; taken_at is the
// record's local time with this computer's offset, read back in the
// reader's local time.
class ResultsDatabase {
public:
    struct Outcome {
        bool ok = false;
        QString error; // when not ok: why, in words
    };
    // Where a page ends: the next page starts after it.
    struct PageKey {
        QString takenAt; // the server's text of taken_at
        QString id;
        bool operator==(const PageKey&) const = default;
    };
    // Empty members do not filter; others match exactly.
    struct Filter {
        QString examTitle;
        QString candidate;
    };
    struct Page {
        bool ok = false;
        QString error;
        QList<ResultRecord> records; // newest first
        std::optional<PageKey> next; // nothing when this was the last page
    };

    static constexpr int pageSize = 200;

    ResultsDatabase();
    ~ResultsDatabase();
    ResultsDatabase(const ResultsDatabase&) = delete;
    ResultsDatabase& operator=(const ResultsDatabase&) = delete;

    // Qt's PostgreSQL driver is installed.
    static bool driverAvailable();
    // For the settings' "Test connection": connects with a connection of its
    // own and closes it; error holds "Connected to <db> on <host> as <user>"
    // when ok, the reason otherwise. Blocks: call it off the UI thread.
    static Outcome testConnection(const QString& uri);

    // Connects (closing an earlier connection first). The address must hold
    // no password; without connect_timeout one of 10 seconds is used.
    Outcome open(const QString& uri);
    Outcome open(const databaseuri::Connection& connection);
    bool isOpen() const;
    void close();
    // After open: "Connected to <db> on <host> as <user>", as the server says.
    QString connectedText() const { return m_connectedText; }

    // Creates the tables and indexes when they are missing, or says which
    // statement failed. Tables made by the trainer are used as they are, also
    // when this role may only insert or only read.
    Outcome ensureSchema();

    // Stores the records in one transaction: all or none. A record whose id
    // is stored already is left as it is. Every record needs a UUID id; an
    // empty machine is sent as this computer's host name.
    Outcome insert(const QList<ResultRecord>& records, int* added = nullptr);

    // Up to limit results, newest first (taken_at, then id), after the key.
    Page page(const Filter& filter, const std::optional<PageKey>& after, int limit = pageSize);

private:
    Outcome failure(const QString& what, const QSqlError& error);

    QString m_name;
    QString m_connectedText;
};

} // namespace quizmoor
