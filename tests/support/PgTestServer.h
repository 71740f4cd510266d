#pragma once

// The throw-away PostgreSQL server of the database tests (tests/support/
// pg-server, started by a CTest fixture): where it is and how to reach it.

#include "core/results/DatabaseUri.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUrl>

namespace quizmoor::pgtest {

struct Server {
    QString state; // the fixture's folder
    QString uri; // the administrator's address; empty when there is no server
    QString skip; // why there is none
};

// From QUIZMOOR_TEST_PG, the folder pg-server start was given.
inline Server server()
{
    Server server;
    server.state = qEnvironmentVariable("QUIZMOOR_TEST_PG");
    if (server.state.isEmpty()) {
        server.skip
            = QStringLiteral("QUIZMOOR_TEST_PG is not set: run through ctest, which starts the server");
        return server;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        server.skip = QStringLiteral("Qt's PostgreSQL driver (QPSQL, libqt6sql6-psql) is not installed");
        return server;
    }
    QFile missing(server.state + QStringLiteral("/missing"));
    if (missing.open(QIODevice::ReadOnly)) {
        server.skip = QString::fromUtf8(missing.readAll()).trimmed();
        return server;
    }
    QFile uri(server.state + QStringLiteral("/uri"));
    if (!uri.open(QIODevice::ReadOnly)) {
        server.skip = QStringLiteral("the test server did not start: no ") + uri.fileName();
        return server;
    }
    server.uri = QString::fromUtf8(uri.readAll()).trimmed();
    return server;
}

// The server's address for another database and role.
inline QString address(const Server& server, const QString& database, const QString& user)
{
    const databaseuri::Connection base = databaseuri::parse(server.uri).connection.value();
    return QStringLiteral("postgresql://") + user + u'@'
        + QString::fromLatin1(QUrl::toPercentEncoding(base.host)) + u':' + QString::number(base.port) + u'/'
        + database;
}

// Runs pg-server halt or resume on the fixture's server.
inline bool control(const Server& server, const QString& command)
{
    return QProcess::execute(QStringLiteral(QUIZMOOR_PG_SERVER_SCRIPT), { command, server.state }) == 0;
}

// An administrator's connection to the server's first database, for setting
// up what a test needs with statements of its own.
class Admin {
public:
    explicit Admin(const Server& server, const QString& database = QStringLiteral("postgres"))
        : m_name(QStringLiteral("pgtest-admin-") + database)
    {
        const databaseuri::Connection c = databaseuri::parse(server.uri).connection.value();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setUserName(c.user);
        db.setDatabaseName(database);
        m_ok = db.open();
        if (!m_ok)
            m_error = db.lastError().text();
    }
    ~Admin()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Admin(const Admin&) = delete;
    Admin& operator=(const Admin&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // Runs statements of the test's own; the text of the last error, or empty.
    QString exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql) ? QString() : query.lastError().text();
    }
    // The first column of every row.
    QStringList column(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        QStringList values;
        if (!query.exec(sql))
            return { QStringLiteral("error: ") + query.lastError().text() };
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

private:
    QString m_name;
    bool m_ok = false;
    QString m_error;
};

// An empty database of the given name, made anew.
inline QString freshDatabase(const Server& server, const QString& name)
{
    Admin admin(server);
    if (!admin.ok())
        return admin.error();
    QString error
        = admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    if (error.isEmpty())
        error = admin.exec(QStringLiteral("CREATE DATABASE ") + name);
    return error;
}

} // namespace quizmoor::pgtest
