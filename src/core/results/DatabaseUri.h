#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quizmoor {

// The results database's address: a libpq connection URI,
//   postgresql://[user@][host][:port][/dbname][?key=value&...]
// (or postgres://), read as libpq reads it and turned into what the QPSQL
// driver is configured with. A password is never accepted: it comes from
// ~/.pgpass, PGPASSWORD or a service file, so nothing secret is stored.
namespace databaseuri {

struct Connection {
    QString host; // a name, an address, or a folder holding the server's socket; empty: libpq's default
    int port = -1; // -1: libpq's default
    QString database; // empty: libpq's default (the user's name)
    QString user; // empty: libpq's default (the account's name)
    // Every other query parameter, in the order given, decoded.
    QList<std::pair<QString, QString>> options;

    // The options as QSqlDatabase::setConnectOptions takes them for QPSQL:
    // "key='value';key='value'", each value quoted for libpq.
    QString connectOptions() const;

    bool operator==(const Connection&) const = default;
};

struct Parsed {
    std::optional<Connection> connection;
    QString error; // when there is no connection: why, in words
};

Parsed parse(const QString& uri);

} // namespace databaseuri

} // namespace quizmoor
