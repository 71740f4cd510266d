#include "CliRun.h"
#include "cli/Cli.h"
#include "core/session/ResultExport.h"
#include "store/FilePreferencesStore.h"
#include "support/PgTestServer.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace quizmoor;

namespace {

using Run = test::CliRun;

Run run(const QStringList& args)
{
    return test::runCliCapturing(args);
}

// Newest first, as the local list keeps them; the last has no id yet.
QList<ResultRecord> waitingResults()
{
    QList<ResultRecord> records;
    for (int i = 0; i < 4; ++i) {
        ResultRecord r { QStringLiteral("ann"), QStringLiteral("Net, \"1\""), i, 4, i * 25, i > 2,
            QStringLiteral("2025-03-0%1 10:00:00").arg(4 - i),
            QStringLiteral("{\"number\":1,\"status\":\"correct\"}") };
        r.candidate = QStringLiteral("Zoë");
        r.durationSeconds = 30 + i;
        r.machine = QStringLiteral("lab-02");
        if (i < 3)
            r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        records << r;
    }
    return records;
}

} // namespace

class TstCliDatabase : public QObject {
    Q_OBJECT

private:
    pgtest::Server m_server;

private slots:
    void initTestCase()
    {
        m_server = pgtest::server();
        if (m_server.uri.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL test server: ") + m_server.skip));
    }

    // push empties the outbox into the database; export --database writes
    // what is there as the local export would.
    void pushThenExport()
    {
        QCOMPARE(pgtest::freshDatabase(m_server, QStringLiteral("qm_cli")), QString());
        QTemporaryDir prefs;
        FilePreferencesStore store(prefs.path());
        QVERIFY(store
                    .write(QStringLiteral("results-database"),
                        pgtest::address(m_server, QStringLiteral("qm_cli"), QStringLiteral("quizmoor_admin"))
                            .toUtf8())
                    .ok);
        QList<ResultRecord> records = waitingResults();
        const QByteArray list = results::toJsonText(records).toUtf8();
        QVERIFY(store.write(QStringLiteral("results"), list).ok);
        QVERIFY(store.write(QStringLiteral("results-outbox"), list).ok);

        const QStringList push { QStringLiteral("results"), QStringLiteral("push"),
            QStringLiteral("--preferences"), prefs.path() };
        const Run pushed = run(push);
        QVERIFY2(pushed.status == 0, qPrintable(pushed.err));
        QCOMPARE(pushed.out, QByteArray("4 results sent.\n"));
        QCOMPARE(store.read(QStringLiteral("results-outbox")).bytes, QByteArray("[]"));
        QCOMPARE(run(push).out, QByteArray("No results wait to be sent.\n"));

        // The result without an id got one, in the local list too.
        records.last().id
            = results::fromJsonText(QString::fromUtf8(store.read(QStringLiteral("results")).bytes))
                  ->last()
                  .id;
        QVERIFY(!QUuid::fromString(records.last().id).isNull());
        for (const bool answers : { false, true }) {
            QStringList exportArgs { QStringLiteral("results"), QStringLiteral("export"),
                QStringLiteral("--database"), QStringLiteral("--preferences"), prefs.path() };
            if (answers)
                exportArgs << QStringLiteral("--answers");
            const Run exported = run(exportArgs);
            QVERIFY2(exported.status == 0, qPrintable(exported.err));
            QCOMPARE(exported.out,
                answers ? resultexport::answersCsv(records) : resultexport::attemptsCsv(records));
        }
    }

    // Every failure exits with 1, says why, and leaves the outbox whole.
    void pushFailures_data()
    {
        QTest::addColumn<QString>("address"); // null: none stored
        QTest::addColumn<QString>("message");
        QTest::newRow("database off") << QString() << QStringLiteral("The results database is off");
        QTest::newRow("password") << QStringLiteral("postgresql://ann:secret@localhost/quizmoor")
                                  << QStringLiteral("The address holds a password");
        QTest::newRow("no server") << QStringLiteral("postgresql://%2Fnonexistent%2Fsocket:5432/quizmoor")
                                   << QStringLiteral("Could not connect: ");
        QTest::newRow("not an address") << QStringLiteral("mysql://h/d") << QStringLiteral("postgresql://");
    }
    void pushFailures()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        QTemporaryDir prefs;
        FilePreferencesStore store(prefs.path());
        if (!address.isNull())
            QVERIFY(store.write(QStringLiteral("results-database"), address.toUtf8()).ok);
        const QByteArray waiting = results::toJsonText(waitingResults().mid(0, 2)).toUtf8();
        QVERIFY(store.write(QStringLiteral("results-outbox"), waiting).ok);
        const Run r = run({ QStringLiteral("results"), QStringLiteral("push"),
            QStringLiteral("--preferences"), prefs.path() });
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(store.read(QStringLiteral("results-outbox")).bytes, waiting);
    }
};

QTEST_GUILESS_MAIN(TstCliDatabase)
#include "tst_clidatabase.moc"
