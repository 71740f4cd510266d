/*
 * Checks how a database address given as text is turned into connection fields, and how the
 * options left over are handed to the driver. Good addresses are parsed and compared field by
 * field with an expected Connection, while bad ones must yield no connection and an error
 * containing a given fragment. Both run from tables, where the slot ending in _data fills the rows
 * and its partner runs once per row. A last check looks at the option string built from a parsed
 * address.
 */
#include "core/results/DatabaseUri.h"

#include <QTest>

using namespace quizmoor;
using databaseuri::Connection;

// Lets a Connection be stored in a QVariant, which is how QTest holds the values of a data column.
Q_DECLARE_METATYPE(Connection)

namespace {

// The braces fill the fields by position, so this argument order has to follow the declaration
// order in Connection. A port of -1 stands for an address that names none.
Connection connection(const QString& host, int port, const QString& database, const QString& user,
    QList<std::pair<QString, QString>> options = {})
{
    return { host, port, database, user, std::move(options) };
}

} // namespace

// Qt Test finds the tests through the private slots and pairs them by name: readsTheAddress_data
// feeds readsTheAddress. Renaming only one of the two cuts the test off from its rows.
class TstDatabaseUri : public QObject {
    Q_OBJECT

private slots:
    void readsTheAddress_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<Connection>("expected");
        QTest::newRow("everything") << QStringLiteral(
            "postgresql://trainer@db.lab:5433/quizmoor?sslmode=require")
                                    << connection(QStringLiteral("db.lab"), 5433, QStringLiteral("quizmoor"),
                                           QStringLiteral("trainer"),
                                           { { QStringLiteral("sslmode"), QStringLiteral("require") } });
        // The expected value is a default Connection, so parts missing from the address must stay
        // at their defaults.
        QTest::newRow("short scheme, nothing else") << QStringLiteral("postgres://") << Connection();
        QTest::newRow("host only") << QStringLiteral("postgresql://localhost")
                                   << connection(QStringLiteral("localhost"), -1, QString(), QString());
        // %2F is a slash written so that it does not end the host part. The address has to be
        // split first and decoded afterwards.
        QTest::newRow("socket folder, percent-encoded")
            << QStringLiteral("postgresql://%2Fvar%2Frun%2Fpostgresql:5432/quizmoor")
            << connection(QStringLiteral("/var/run/postgresql"), 5432, QStringLiteral("quizmoor"), QString());
        // The host part is empty here and the parameters supply it. host and port go to their own
        // fields and must not show up among the options, which are expected to be empty.
        QTest::newRow("socket folder as host parameter")
            << QStringLiteral("postgresql:///quizmoor?host=/tmp/pg%20sock&port=6000")
            << connection(QStringLiteral("/tmp/pg sock"), 6000, QStringLiteral("quizmoor"), QString());
        // The colons inside the brackets belong to the host, only the one after ']' starts the
        // port, and the brackets themselves are dropped.
        QTest::newRow("IPv6 with port") << QStringLiteral("postgresql://ann@[2001:db8::1]:5432/results")
                                        << connection(QStringLiteral("2001:db8::1"), 5432,
                                               QStringLiteral("results"), QStringLiteral("ann"));
        QTest::newRow("IPv6 without port") << QStringLiteral(
            "postgresql://[::1]/q") << connection(QStringLiteral("::1"), -1, QStringLiteral("q"), QString());
        // %40 decodes to '@' inside the user name, so the user ends at the literal '@' and
        // decoding comes after that split. %C3%BC is the UTF-8 form of ü.
        QTest::newRow("encoded user and database")
            << QStringLiteral("postgresql://J%C3%BCrgen%40lab@h/my%20db")
            << connection(QStringLiteral("h"), -1, QStringLiteral("my db"), QStringLiteral("Jürgen@lab"));
        // dbname=other wins over the "d" in the path, and user=u fills the user field. Both leave
        // the options, where the other two keep the order of the address.
        QTest::newRow("parameters kept in order, values decoded")
            << QStringLiteral(
                   "postgresql://h/d?application_name=Quizmoor%20lab&connect_timeout=5&dbname=other&user=u")
            << connection(QStringLiteral("h"), -1, QStringLiteral("other"), QStringLiteral("u"),
                   { { QStringLiteral("application_name"), QStringLiteral("Quizmoor lab") },
                       { QStringLiteral("connect_timeout"), QStringLiteral("5") } });
        // ssl=true is stored under another key and value, sslmode=require, instead of being passed
        // on as written.
        QTest::newRow("ssl=true") << QStringLiteral("postgresql://h?ssl=true")
                                  << connection(QStringLiteral("h"), -1, QString(), QString(),
                                         { { QStringLiteral("sslmode"), QStringLiteral("require") } });
        QTest::newRow("surrounding blanks") << QStringLiteral("  postgresql://h:1  ")
                                            << connection(QStringLiteral("h"), 1, QString(), QString());
    }
    void readsTheAddress()
    {
        QFETCH(QString, uri);
        QFETCH(Connection, expected);
        // parse reports failure through an empty optional, so it is checked before being
        // dereferenced, with the parser's error as the failure message. Comparing single fields
        // lets a failure name the one that differs.
        const databaseuri::Parsed parsed = databaseuri::parse(uri);
        QVERIFY2(parsed.connection.has_value(), qPrintable(parsed.error));
        QCOMPARE(parsed.connection->host, expected.host);
        QCOMPARE(parsed.connection->port, expected.port);
        QCOMPARE(parsed.connection->database, expected.database);
        QCOMPARE(parsed.connection->user, expected.user);
        QCOMPARE(parsed.connection->options, expected.options);
    }

    void refusesBadAddresses_data()
    {
        QTest::addColumn<QString>("uri");
        // Holds a fragment the error must contain, so the full wording can change without touching
        // these rows.
        QTest::addColumn<QString>("reason");
        const QString password = QStringLiteral("password");
        QTest::newRow("password in the user part")
            << QStringLiteral("postgresql://ann:secret@h/d") << password;
        // The colon alone is enough for a refusal, even with nothing behind it.
        QTest::newRow("empty password") << QStringLiteral("postgresql://ann:@h/d") << password;
        QTest::newRow("password parameter")
            << QStringLiteral("postgresql://h/d?sslmode=require&password=x") << password;
        // %77 is 'w', so the key reads "password" once decoded. Keys must be decoded before they
        // are compared.
        QTest::newRow("encoded password parameter")
            << QStringLiteral("postgresql://h/d?pass%77ord=x") << password;
        QTest::newRow("other scheme") << QStringLiteral("mysql://h/d") << QStringLiteral("postgresql://");
        QTest::newRow("no scheme") << QStringLiteral("h:5432/d") << QStringLiteral("postgresql://");
        QTest::newRow("empty") << QString() << QStringLiteral("postgresql://");
        QTest::newRow("port not a number")
            << QStringLiteral("postgresql://h:54x/d") << QStringLiteral("port");
        QTest::newRow("port zero") << QStringLiteral("postgresql://h:0/d") << QStringLiteral("port");
        // 65535 is the highest TCP port, so this is the first value past the range, as zero is the
        // first one below it.
        QTest::newRow("port too large") << QStringLiteral("postgresql://h:65536/d") << QStringLiteral("port");
        QTest::newRow("empty port") << QStringLiteral("postgresql://h:/d") << QStringLiteral("port");
        QTest::newRow("bad port parameter")
            << QStringLiteral("postgresql://h/d?port=-1") << QStringLiteral("port");
        QTest::newRow("several hosts")
            << QStringLiteral("postgresql://a:1,b:2/d") << QStringLiteral("several");
        QTest::newRow("unclosed bracket") << QStringLiteral("postgresql://[::1/d") << QStringLiteral("]");
        // The escape ends after one hex digit where two are needed.
        QTest::newRow("broken escape") << QStringLiteral("postgresql://h/d%2") << QStringLiteral("'%'");
        QTest::newRow("unknown parameter") << QStringLiteral("postgresql://h/d?colour=red")
                                           << QStringLiteral("unknown parameter \"colour\"");
        QTest::newRow("parameter without value")
            << QStringLiteral("postgresql://h/d?sslmode") << QStringLiteral("no '='");
        // %3B decodes to ';', the character that separates the options in connectOptions(), so the
        // check has to look at the decoded value.
        QTest::newRow("';' the driver would split at")
            << QStringLiteral("postgresql://h/d?application_name=a%3Bb") << QStringLiteral("';'");
    }
    void refusesBadAddresses()
    {
        QFETCH(QString, uri);
        QFETCH(QString, reason);
        const databaseuri::Parsed parsed = databaseuri::parse(uri);
        QVERIFY(!parsed.connection);
        QVERIFY2(parsed.error.contains(reason), qPrintable(parsed.error));
        // A refused password is never repeated back.
        QVERIFY(!parsed.error.contains(QStringLiteral("secret")));
    }

    // Values reach libpq's conninfo parser quoted, so a blank or a quote in a
    // value cannot start another parameter.
    void quotesTheOptionsForTheDriver()
    {
        // Decoded, the first value is: it's a\test. In the driver's string the quote and the
        // backslash each gain a backslash in front, and the C++ literal below doubles those
        // backslashes once more.
        const auto parsed = databaseuri::parse(
            QStringLiteral("postgresql://h/d?application_name=it%27s%20a%5Ctest&sslmode=verify-full"));
        QVERIFY2(parsed.connection, qPrintable(parsed.error));
        QCOMPARE(parsed.connection->connectOptions(),
            QStringLiteral("application_name='it\\'s a\\\\test';sslmode='verify-full'"));
        QCOMPARE(Connection().connectOptions(), QString());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TstDatabaseUri)
#include "tst_databaseuri.moc"
