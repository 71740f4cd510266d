/*
 * Stores results in PostgreSQL and reads them back in pages through Qt Sql. Each object owns one
 * named connection, and methods fetch its handle by name when they need it, so no handle outlives
 * a call and close() can remove the connection. The expected order is open(), then ensureSchema()
 * on a database that may lack the tables, then insert() or page(). Statement errors go through
 * failure(), which shortens and logs the reason and closes a lost connection, so that isOpen()
 * tells callers to connect again.
 */
#include "db/ResultsDatabase.h"

#include "db/Logging.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>
#include <QVariant>

namespace quizmoor {

namespace {

const QString driverName = QStringLiteral("QPSQL");
// takenAtText() parses with this format and page() writes with it, so a time read back can be sent
// again.
const QString timestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The schema, version 1. Each statement may run again without harm.
struct Statement {
    const char* name; // how a message names it
    const char* sql;
};
// Run in this order: a table comes before its indexes, and the version row after its table. The
// INSERT adds that row only while the table is empty.
const Statement schemaStatements[] = {
    { "CREATE TABLE quizmoor_results",
        "CREATE TABLE IF NOT EXISTS quizmoor_results ("
        " id uuid PRIMARY KEY,"
        " exam_title text,"
        " candidate text,"
        " username text,"
        " machine text,"
        " score int,"
        " total int,"
        " percent int,"
        " passed bool,"
        " taken_at timestamptz,"
        " duration_seconds int,"
        " details jsonb,"
        " created_at timestamptz DEFAULT now())" },
    { "CREATE INDEX quizmoor_results_exam_title_taken_at_idx",
        "CREATE INDEX IF NOT EXISTS quizmoor_results_exam_title_taken_at_idx"
        " ON quizmoor_results (exam_title, taken_at DESC)" },
    // The pages of "All machines" read in this order, with and without a
    // candidate; without these a page would sort the whole table.
    { "CREATE INDEX quizmoor_results_taken_at_id_idx",
        "CREATE INDEX IF NOT EXISTS quizmoor_results_taken_at_id_idx ON quizmoor_results (taken_at DESC, id "
        "DESC)" },
    { "CREATE INDEX quizmoor_results_candidate_taken_at_idx",
        "CREATE INDEX IF NOT EXISTS quizmoor_results_candidate_taken_at_idx"
        " ON quizmoor_results (candidate, taken_at DESC, id DESC)" },
    { "CREATE TABLE quizmoor_schema", "CREATE TABLE IF NOT EXISTS quizmoor_schema (version int NOT NULL)" },
    { "INSERT INTO quizmoor_schema",
        "INSERT INTO quizmoor_schema (version) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM quizmoor_schema)" },
};
// Must match the number the INSERT above writes; ensureSchema() refuses a database with a higher
// one.
constexpr int schemaVersion = 1;
// Serialises the creation among machines connecting at once, which would
// otherwise race on the catalog.
constexpr qint64 schemaLockKey = 0x51554d5a5253; // "QUMZRS"

// Unique in the process even when this library is linked into it twice (the
// application's shared library and a program beside it): Qt Sql keeps one
// list of connection names for all.
QString newConnectionName(const void* owner)
{
    // The owner's address separates two loaded copies of this code, each with a counter of its
    // own. The counter separates objects that are given the same address one after another.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("quizmoor-db-") + QString::number(quintptr(owner), 16) + u'-'
        + QString::number(counter.fetchAndAddRelaxed(1));
}

// The server's or libpq's first line, without the severity and the lines
// pointing into the statement that follow it.
QString reasonOf(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    QString reason = text.section(u'\n', 0, 0).trimmed();
    for (const QLatin1String severity : { QLatin1String("ERROR:"), QLatin1String("FATAL:") }) {
        if (reason.startsWith(severity))
            reason = reason.mid(severity.size()).trimmed();
    }
    if (reason.isEmpty())
        reason = QStringLiteral("no reason given");
    return reason;
}

// The local "yyyy-MM-dd HH:mm:ss" as an ISO 8601 time with this computer's
// offset at that moment; '-infinity' (sorted last) when it is no such time.
QString takenAtText(const QString& timestamp)
{
    // A plain local time would be written without an offset, and the server would read it in its
    // session's time zone. On a computer two hours ahead of UTC, 10:00:00 is sent as
    // 10:00:00+02:00.
    QDateTime local = QDateTime::fromString(timestamp, timestampFormat);
    if (!local.isValid())
        return QStringLiteral("-infinity");
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

ResultsDatabase::ResultsDatabase()
    : m_name(newConnectionName(this))
{ }

ResultsDatabase::~ResultsDatabase()
{
    close();
}

bool ResultsDatabase::driverAvailable()
{
    return QSqlDatabase::isDriverAvailable(driverName);
}

// Uses a connection of its own that closes on return. On success the Outcome's text is the
// "Connected to" line, not an error.
ResultsDatabase::Outcome ResultsDatabase::testConnection(const QString& uri)
{
    ResultsDatabase database;
    const Outcome opened = database.open(uri);
    return opened.ok ? Outcome { true, database.connectedText() } : opened;
}

// An address that cannot be parsed is refused before the other open() runs, so a connection
// already open stays as it is.
ResultsDatabase::Outcome ResultsDatabase::open(const QString& uri)
{
    const databaseuri::Parsed parsed = databaseuri::parse(uri);
    if (!parsed.connection) {
        qCWarning(lcDb) << "results database address refused:" << parsed.error;
        return { false, parsed.error };
    }
    return open(*parsed.connection);
}

ResultsDatabase::Outcome ResultsDatabase::open(const databaseuri::Connection& target)
{
    // The object has one connection name, so the earlier connection has to go before the name is
    // used again.
    close();
    if (!driverAvailable()) {
        const QString why = QStringLiteral("Qt's PostgreSQL driver (QPSQL) is not installed; on Debian it is "
                                           "in the package libqt6sql6-psql.");
        qCWarning(lcDb) << why;
        return { false, why };
    }
    // A copy, so that the added timeout does not reach the caller's target. An address that names
    // its own connect_timeout keeps it.
    databaseuri::Connection connection = target;
    const bool hasTimeout = std::any_of(connection.options.cbegin(), connection.options.cend(),
        [](const auto& option) { return option.first == QLatin1String("connect_timeout"); });
    // A machine that does not answer would otherwise hold a send for minutes.
    if (!hasTimeout)
        connection.options.emplaceBack(QStringLiteral("connect_timeout"), QStringLiteral("10"));

    // The handle must be gone before removeDatabase; hence the scope.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverName, m_name);
        db.setHostName(connection.host);
        // Without a port the driver's default applies.
        if (connection.port > 0)
            db.setPort(connection.port);
        db.setDatabaseName(connection.database);
        db.setUserName(connection.user);
        db.setConnectOptions(connection.connectOptions());
        if (!db.open()) {
            const QString why = QStringLiteral("Could not connect: ") + reasonOf(db.lastError());
            qCWarning(lcDb) << "results database not reached:" << why;
            // db is still in scope on this path, so the handle is emptied by hand before the
            // connection is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            return { false, why };
        }
        // If one of these first statements fails, the connection stays registered under m_name;
        // the next open() or the destructor removes it.
        QSqlQuery who(db);
        // "already exists, skipping" and the like are not for the user.
        if (!who.exec(QStringLiteral("SET client_min_messages TO warning")))
            return failure(QStringLiteral("Could not set up the connection"), who.lastError());
        if (!who.exec(QStringLiteral("SELECT current_database(), host(inet_server_addr()), current_user"))
            || !who.next())
            return failure(QStringLiteral("Could not ask the server who we are"), who.lastError());
        // Over a local socket the server reports no address. The host from the given address is
        // shown then, or "this computer" when that is empty too.
        QString host = who.value(1).toString();
        if (host.isEmpty())
            host = connection.host.isEmpty() ? QStringLiteral("this computer") : connection.host;
        m_connectedText = QStringLiteral("Connected to ") + who.value(0).toString() + QStringLiteral(" on ")
            + host + QStringLiteral(" as ") + who.value(2).toString();
    }
    qCInfo(lcDb).noquote() << m_connectedText;
    return { true, QString() };
}

bool ResultsDatabase::isOpen() const
{
    // The false keeps database() from opening a closed connection just because it was asked for.
    // The answer is the driver's own view, which may lag behind a server that has gone away.
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void ResultsDatabase::close()
{
    // Makes a second close() do nothing, which open() and the destructor rely on.
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // The inner scope ends the handle before removeDatabase(), which needs every handle on the
        // connection to be gone.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_connectedText.clear();
}

ResultsDatabase::Outcome ResultsDatabase::failure(const QString& what, const QSqlError& error)
{
    const QString why = what + QStringLiteral(": ") + reasonOf(error);
    qCWarning(lcDb).noquote() << why;
    // A connection the server dropped stays "open" in the driver; the next
    // use connects anew.
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    // Either error may be the one that shows the loss: the statement's own or the connection's
    // last. Other errors, such as a missing right, leave the connection open for further use.
    if (db.isOpen()
        && (db.lastError().type() == QSqlError::ConnectionError
            || error.type() == QSqlError::ConnectionError))
        db.close();
    return { false, why };
}

// Looks for both tables, creates what is missing in one transaction, then checks the version. With
// both tables present nothing is written, so repeating the call changes nothing.
ResultsDatabase::Outcome ResultsDatabase::ensureSchema()
{
    if (!isOpen())
        return { false, QStringLiteral("Not connected to the results database.") };
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery query(db);
    // Tables made by the trainer are used as they are: a role that may only
    // insert could not run even the CREATE ... IF NOT EXISTS.
    if (!query.exec(QStringLiteral("SELECT to_regclass('quizmoor_results') IS NOT NULL"
                                   " AND to_regclass('quizmoor_schema') IS NOT NULL"))
        || !query.next())
        return failure(QStringLiteral("Could not look for the results tables"), query.lastError());
    if (!query.value(0).toBool()) {
        if (!db.transaction())
            return failure(QStringLiteral("Could not start creating the results tables"), db.lastError());
        // The lock lasts until the transaction ends, by commit or rollback. A second machine waits
        // here, and its IF NOT EXISTS statements then find the tables made by the first.
        QSqlQuery create(db);
        create.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        create.addBindValue(schemaLockKey);
        bool ok = create.exec();
        QString failed = QStringLiteral("SELECT pg_advisory_xact_lock");
        // failed is set right after each statement and the loop stops before the next, so it names
        // the one that went wrong. If the lock itself fails, no statement runs and the name set
        // above stands.
        for (const Statement& statement : schemaStatements) {
            if (!ok)
                break;
            ok = create.exec(QString::fromLatin1(statement.sql));
            failed = QString::fromLatin1(statement.name);
        }
        if (!ok) {
            // Taken before the rollback, so that the message gives the reason of the failed
            // statement.
            const QSqlError error = create.lastError();
            db.rollback();
            return failure(QStringLiteral("Could not create the results tables: the statement \"") + failed
                    + QStringLiteral("\" failed"),
                error);
        }
        if (!db.commit())
            return failure(QStringLiteral("Could not create the results tables"), db.lastError());
        qCInfo(lcDb) << "results tables created";
    }
    // A role that may not read the version writes as version 1 does.
    QSqlQuery version(db);
    // An empty version table gives null, which reads as 0 and is accepted, as is a query that
    // fails; 2 would be refused.
    if (version.exec(QStringLiteral("SELECT max(version) FROM quizmoor_schema")) && version.next()
        && version.value(0).toInt() > schemaVersion)
        return { false,
            QStringLiteral("The results database was set up by a newer Quizmoor (schema version ")
                + QString::number(version.value(0).toInt()) + QStringLiteral(").") };
    return { true, QString() };
}

// The list is stored as a whole or not at all, and added stays 0 on failure. A record whose id is
// already in the table is skipped without an error, so the same list can be sent twice.
ResultsDatabase::Outcome ResultsDatabase::insert(const QList<ResultRecord>& records, int* added)
{
    if (added)
        *added = 0;
    if (!isOpen())
        return { false, QStringLiteral("Not connected to the results database.") };
    // Checked before the transaction starts, so one bad id turns the whole list away without
    // touching the database.
    for (const ResultRecord& record : records) {
        if (QUuid::fromString(record.id).isNull())
            return { false, QStringLiteral("A result without a valid id cannot be sent.") };
    }
    if (records.isEmpty())
        return { true, QString() };
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        return failure(QStringLiteral("Could not send the results"), db.lastError());
    QSqlQuery query(db);
    // The twelve placeholders follow the column list, and created_at is left to its default.
    // to_jsonb() on a text stores details as one JSON string and does not parse it, so any wording
    // is accepted; page() unwraps it with #>> '{}'.
    const bool prepared = query.prepare(QStringLiteral(
        "INSERT INTO quizmoor_results (id, exam_title, candidate, username, machine, score, total, percent,"
        " passed, taken_at, duration_seconds, details)"
        " VALUES (CAST(? AS uuid), ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS timestamptz), ?, to_jsonb(CAST(? AS "
        "text)))"
        // Without a conflict target, which would need the right to read the
        // ids; the id is the table's only unique column.
        " ON CONFLICT DO NOTHING"));
    // Stands in for a record that names no machine.
    const QString hostName = QSysInfo::machineHostName();
    int stored = 0;
    bool ok = prepared;
    for (const ResultRecord& record : records) {
        if (!ok)
            break;
        // Values are bound by position, so these calls must keep the order of the column list.
        // Each exec() starts the positions afresh for the next record.
        query.addBindValue(record.id);
        query.addBindValue(record.examTitle);
        query.addBindValue(record.candidate);
        query.addBindValue(record.username);
        query.addBindValue(record.machine.isEmpty() ? hostName : record.machine);
        query.addBindValue(record.score);
        query.addBindValue(record.total);
        query.addBindValue(record.percent);
        query.addBindValue(record.passed);
        query.addBindValue(takenAtText(record.timestamp));
        // A negative duration means unknown and is stored as a typed null, which page() turns back
        // into -1.
        query.addBindValue(record.durationSeconds >= 0 ? QVariant(record.durationSeconds)
                                                       : QVariant(QMetaType(QMetaType::LongLong)));
        query.addBindValue(record.details);
        ok = query.exec();
        // A row skipped as a duplicate affects no rows. Three records of which one is stored
        // already give 2 in added, and the call still succeeds.
        if (ok)
            stored += query.numRowsAffected() > 0 ? 1 : 0;
    }
    if (!ok) {
        const QSqlError error = query.lastError();
        db.rollback();
        return failure(QStringLiteral("Could not send the results"), error);
    }
    if (!db.commit())
        return failure(QStringLiteral("Could not send the results"), db.lastError());
    // Set after the commit, so the caller never sees a count for rows that were rolled back.
    if (added)
        *added = stored;
    return { true, QString() };
}

// Pages continue from the last row's time and id, not from a row number, so results inserted
// between two reads cannot shift the rows that follow.
ResultsDatabase::Page ResultsDatabase::page(
    const Filter& filter, const std::optional<PageKey>& after, int limit)
{
    Page page;
    if (!isOpen()) {
        page.error = QStringLiteral("Not connected to the results database.");
        return page;
    }
    // Only fixed fragments make up the text; every value is bound.
    // Every column qualified: an output column of the same name would
    // otherwise be what ORDER BY sorts on, as text and without the index.
    QString sql = QStringLiteral(
        "SELECT r.id::text AS id_text, r.exam_title, r.candidate, r.username, r.machine, r.score, r.total,"
        " r.percent, r.passed,"
        " CASE WHEN isfinite(r.taken_at) THEN floor(extract(epoch FROM r.taken_at))::bigint END AS "
        "taken_epoch,"
        " r.duration_seconds, r.details #>> '{}' AS details_text, r.taken_at::text AS taken_at_text"
        " FROM quizmoor_results r WHERE true");
    // Filled in step with the placeholders: each fragment that adds a question mark appends its
    // value right away.
    QVariantList values;
    if (!filter.examTitle.isEmpty()) {
        sql += QStringLiteral(" AND r.exam_title = ?");
        values << filter.examTitle;
    }
    if (!filter.candidate.isEmpty()) {
        sql += QStringLiteral(" AND r.candidate = ?");
        values << filter.candidate;
    }
    if (after) {
        // Compares the time first and the id among equal times. If a page ends in the middle of
        // several results with one time, the next begins with the lower ids of that same time. It
        // must match the ORDER BY below, or rows would be skipped or repeated.
        sql += QStringLiteral(" AND (r.taken_at, r.id) < (CAST(? AS timestamptz), CAST(? AS uuid))");
        values << after->takenAt << after->id;
    }
    sql += QStringLiteral(" ORDER BY r.taken_at DESC, r.id DESC LIMIT ?");
    values << limit;

    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    QSqlQuery query(db);
    // The rows are read once from first to last, so the driver need not keep them for going back.
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (const QVariant& value : std::as_const(values))
        query.addBindValue(value);
    ok = ok && query.exec();
    if (!ok) {
        page.error = failure(QStringLiteral("Could not read the results"), query.lastError()).error;
        return page;
    }
    PageKey last;
    while (query.next()) {
        ResultRecord record;
        record.id = query.value(0).toString();
        record.examTitle = query.value(1).toString();
        record.candidate = query.value(2).toString();
        record.username = query.value(3).toString();
        record.machine = query.value(4).toString();
        record.score = query.value(5).toLongLong();
        record.total = query.value(6).toLongLong();
        record.percent = query.value(7).toLongLong();
        record.passed = query.value(8).toBool();
        // Times stored as '-infinity' come back as null and leave the timestamp empty; sent again,
        // an empty timestamp becomes '-infinity' once more. Others are shown in this computer's
        // time zone.
        if (!query.value(9).isNull())
            record.timestamp
                = QDateTime::fromSecsSinceEpoch(query.value(9).toLongLong()).toString(timestampFormat);
        record.durationSeconds = query.value(10).isNull() ? -1 : query.value(10).toLongLong();
        record.details = query.value(11).toString();
        // The key takes the server's own text of the time, since the epoch above is cut to whole
        // seconds: a key at 10:00:00 for a row at 10:00:00.5 would pass over rows between the two.
        last = { query.value(12).toString(), record.id };
        page.records << std::move(record);
    }
    page.ok = true;
    // A full page may have more behind it. With 200 matching rows and a limit of 100 the second
    // page still sets next, and the third comes back empty and ends the series.
    if (page.records.size() == limit)
        page.next = last;
    return page;
}

} // namespace quizmoor
