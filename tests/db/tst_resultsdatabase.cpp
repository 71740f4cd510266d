/*
 * Tests storing exam results in PostgreSQL against a real test server, from the schema and access
 * rights up to a sender process that is killed while it works. initTestCase() finds the server or
 * skips the whole class, and each test then works in a database of its own name, so none depends
 * on rows another left behind. Results travel from a preferences store through ResultOutbox into
 * ResultsDatabase and come back by pages. pgtest::Admin looks at the tables with plain SQL, which
 * keeps the checks apart from the code under test. The id of a result ties it all together:
 * sending one again must not add a row.
 */
#include "db/ResultOutbox.h"
#include "db/ResultPageReader.h"
#include "db/ResultSender.h"
#include "db/ResultsDatabase.h"
#include "store/FilePreferencesStore.h"
#include "support/FakeServices.h"
#include "support/PgTestServer.h"

#include <QDateTime>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

using namespace quizmoor;
using test::FakePreferencesStore;

namespace {

// The quotes and the closing bracket would end a string literal if the title were pasted into a
// statement. It has to arrive as plain data.
const QString hostileTitle = QStringLiteral("O'Brien's \"quoted\" exam'); DROP TABLE quizmoor_results; --");

QStringList texts(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* text : list)
        result << QString::fromUtf8(text);
    return result;
}

// Without braces the text has the form in which PostgreSQL prints a uuid, so ids made here can be
// compared with those read back from the table.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The details are two JSON objects on separate lines, which together are not one JSON document.
// The machine is filled in because an empty one is replaced by this computer's name when the
// result is sent, and the record would then differ from what comes back.
ResultRecord record(const QString& title, const QString& candidate, const QString& timestamp)
{
    ResultRecord r { QStringLiteral("ann"), title, 3, 4, 75, true, timestamp,
        QStringLiteral("{\"number\":1,\"status\":\"correct\"}\n{\"number\":2,\"status\":\"wrong\"}") };
    r.candidate = candidate;
    r.durationSeconds = 61;
    r.id = newId();
    r.machine = QStringLiteral("lab-01");
    return r;
}

// Every page from the first to the last.
QList<ResultRecord> allPages(ResultsDatabase& db, const ResultsDatabase::Filter& filter, int* pages = nullptr)
{
    QList<ResultRecord> all;
    // Without a key the first page is read. Each page then hands over the key for the next, and a
    // missing key ends the loop.
    std::optional<ResultsDatabase::PageKey> after;
    // Also a brake: the loop gives up after 1000 pages, so a key that never runs out fails the
    // comparison and does not hang the test.
    int count = 0;
    do {
        const ResultsDatabase::Page page = db.page(filter, after);
        // On an error the list comes back empty and the page count is not written, so the caller's
        // comparison fails and the log holds the reason.
        if (!page.ok) {
            qWarning() << page.error;
            return {};
        }
        all << page.records;
        after = page.next;
        ++count;
    } while (after && count < 1000);
    if (pages)
        *pages = count;
    return all;
}

} // namespace

class TstResultsDatabase : public QObject {
    Q_OBJECT

private:
    // Set once by initTestCase(). Every test needs it to make or reach its database.
    pgtest::Server m_server;

    // A database made anew for one test, reached as role (the
    // administrator by default).
    QString database(const QString& name, const QString& role = QStringLiteral("quizmoor_admin"))
    {
        // A failure is logged and the address is returned all the same, so a test notices it when
        // it checks the result of open().
        const QString error = pgtest::freshDatabase(m_server, name);
        if (!error.isEmpty())
            qWarning() << "database" << name << "not made:" << error;
        return pgtest::address(m_server, name, role);
    }

    // Sorted, so the result can be compared with a sorted list of ids. It reads the table over a
    // separate administrator connection and also works for tests whose own connection may not
    // read.
    QStringList ids(const QString& name)
    {
        pgtest::Admin admin(m_server, name);
        return admin.column(QStringLiteral("SELECT id::text FROM quizmoor_results ORDER BY id"));
    }

private slots:
    void initTestCase()
    {
        m_server = pgtest::server();
        // A skip in initTestCase() skips all tests of the class, so a computer without a
        // PostgreSQL server reports a skip and no failures.
        if (m_server.uri.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL test server: ") + m_server.skip));
    }

    void createsTheSchemaOnce()
    {
        const QString uri = database(QStringLiteral("qm_schema"));
        ResultsDatabase db;
        const auto opened = db.open(uri);
        QVERIFY2(opened.ok, qPrintable(opened.error));
        QVERIFY2(db.connectedText().startsWith(QStringLiteral("Connected to qm_schema on /tmp/")),
            qPrintable(db.connectedText()));
        QVERIFY(db.connectedText().endsWith(QStringLiteral(" as quizmoor_admin")));
        // testConnection() uses its error field for the good news as well: on success it holds the
        // same text as connectedText().
        QCOMPARE(ResultsDatabase::testConnection(uri).error, db.connectedText());
        // replace() changes the string it is called on, so it works on a copy. The slash is part
        // of the search text to pick the database name in the address.
        const auto refused = ResultsDatabase::testConnection(
            QString(uri).replace(QStringLiteral("/qm_schema"), QStringLiteral("/qm_nothing")));
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains(QStringLiteral("database \"qm_nothing\" does not exist")),
            qPrintable(refused.error));
        // The second round finds the tables in place and must succeed without adding another
        // version row; the query below expects a single "1".
        for (int i = 0; i < 2; ++i) {
            const auto schema = db.ensureSchema();
            QVERIFY2(schema.ok, qPrintable(schema.error));
        }
        pgtest::Admin admin(m_server, QStringLiteral("qm_schema"));
        QCOMPARE(admin.column(QStringLiteral("SELECT version FROM quizmoor_schema")), texts({ "1" }));
        // Ordered by position, so this fixes the order of the columns as well as their names and
        // types.
        QCOMPARE(admin.column(
                     QStringLiteral("SELECT column_name || ' ' || data_type FROM information_schema.columns"
                                    " WHERE table_name = 'quizmoor_results' ORDER BY ordinal_position")),
            texts({ "id uuid", "exam_title text", "candidate text", "username text", "machine text",
                "score integer", "total integer", "percent integer", "passed boolean",
                "taken_at timestamp with time zone", "duration_seconds integer", "details jsonb",
                "created_at timestamp with time zone" }));
        QVERIFY(
            admin
                .column(
                    QStringLiteral("SELECT indexdef FROM pg_indexes WHERE tablename = 'quizmoor_results'"))
                .contains(QStringLiteral("CREATE INDEX quizmoor_results_exam_title_taken_at_idx ON "
                                         "public.quizmoor_results USING btree (exam_title, taken_at DESC)")));
    }

    // What each role of the README may do: nothing, only insert (the
    // candidates' machines), only read (the trainer).
    void respectsTheRolesRights()
    {
        const QString name = QStringLiteral("qm_rights");
        // Comes before the roles are dropped. PostgreSQL refuses to drop a role that still holds
        // rights in a database, and making this one anew clears those of an earlier run.
        const QString adminUri = database(name);
        pgtest::Admin server(m_server);
        // Roles belong to the whole server and outlive the database, so leftovers have to go
        // before they are created again.
        for (const QString& role : texts({ "qm_nobody", "qm_candidate", "qm_trainer" })) {
            server.exec(QStringLiteral("DROP ROLE IF EXISTS ") + role);
            // exec() returns the error text, so an empty string means that the statement worked.
            QCOMPARE(
                server.exec(QStringLiteral("CREATE ROLE ") + role + QStringLiteral(" LOGIN")), QString());
        }

        // Without tables and without the right to make them: the statement is named.
        {
            // This role may connect but not create tables. It has to try before the administrator
            // sets up the schema, since afterwards there would be nothing left to create.
            ResultsDatabase nobody;
            QVERIFY(nobody.open(pgtest::address(m_server, name, QStringLiteral("qm_nobody"))).ok);
            const auto schema = nobody.ensureSchema();
            QVERIFY(!schema.ok);
            QVERIFY2(schema.error.contains(QStringLiteral("\"CREATE TABLE quizmoor_results\" failed")),
                qPrintable(schema.error));
            QVERIFY2(schema.error.contains(QStringLiteral("permission denied")), qPrintable(schema.error));
        }

        ResultsDatabase admin;
        QVERIFY(admin.open(adminUri).ok);
        QVERIFY(admin.ensureSchema().ok);
        // The tables must exist before rights on them can be granted, so this follows the
        // administrator's ensureSchema().
        pgtest::Admin grants(m_server, name);
        for (const char* sql : { "GRANT USAGE ON SCHEMA public TO qm_candidate, qm_trainer",
                 "GRANT INSERT ON quizmoor_results TO qm_candidate",
                 "GRANT SELECT ON quizmoor_schema TO qm_candidate, qm_trainer",
                 "GRANT SELECT ON quizmoor_results TO qm_trainer" })
            QCOMPARE(grants.exec(QString::fromLatin1(sql)), QString());

        const ResultRecord sent
            = record(QStringLiteral("Net"), QStringLiteral("Zoë"), QStringLiteral("2025-05-01 09:00:00"));
        ResultsDatabase candidate;
        QVERIFY(candidate.open(pgtest::address(m_server, name, QStringLiteral("qm_candidate"))).ok);
        // With the tables in place, ensureSchema() has to manage with the right to read
        // quizmoor_schema. It may not try to create anything, which this role would be denied.
        const auto usable = candidate.ensureSchema();
        QVERIFY2(usable.ok, qPrintable(usable.error));
        // The same result is sent twice: the first time adds one row, the second adds none and is
        // still a success. The role cannot read the results table, so insert() must recognise a
        // duplicate without needing that right. The count starts at -1 so that a value left
        // unwritten does not pass.
        for (int expected : { 1, 0 }) {
            int added = -1;
            const auto inserted = candidate.insert({ sent }, &added);
            QVERIFY2(inserted.ok, qPrintable(inserted.error));
            QCOMPARE(added, expected);
        }
        const auto unread = candidate.page({}, std::nullopt);
        QVERIFY(!unread.ok);
        QVERIFY2(unread.error.contains(QStringLiteral("permission denied")), qPrintable(unread.error));

        ResultsDatabase trainer;
        QVERIFY(trainer.open(pgtest::address(m_server, name, QStringLiteral("qm_trainer"))).ok);
        QVERIFY(trainer.ensureSchema().ok);
        // Also shows that the candidate's second insert left a single row behind.
        QCOMPARE(trainer.page({}, std::nullopt).records, QList<ResultRecord> { sent });
        const auto refused = trainer.insert({ record(QStringLiteral("Net"), QString(), QString()) });
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains(QStringLiteral("permission denied")), qPrintable(refused.error));
    }

    // Quotes and SQL in a title, Unicode, several detail lines, unknown and
    // missing values: what comes back equals what was sent, and the moment
    // stored is the local time with this computer's offset.
    void readsBackWhatWasSent()
    {
        const QString name = QStringLiteral("qm_roundtrip");
        ResultsDatabase db;
        QVERIFY(db.open(database(name)).ok);
        QVERIFY(db.ensureSchema().ok);

        ResultRecord hostile = record(
            hostileTitle, QStringLiteral("Zoë \"Z\" O'Neil; --"), QStringLiteral("2025-01-15 08:30:05"));
        // Escapes, a line that is not JSON, an empty line and an object. The text must come back
        // unchanged, so it cannot be stored as parsed JSON; the last check finds it as one JSON
        // string.
        hostile.details = QStringLiteral("{\"question\":\"Tab\\there, \\\"quoted\\\" \\\\ ✓\"}\n"
                                         "not JSON at all ' \" \\\n\n{\"number\":3}");
        // One date in January and one in July, so that in a time zone with daylight saving the two
        // need different offsets.
        ResultRecord summer = record(QStringLiteral("Net"), QString(), QStringLiteral("2025-07-15 23:59:59"));
        summer.passed = false;
        // -1 stands for an unknown duration and has to come back as -1.
        summer.durationSeconds = -1;
        summer.details.clear();
        summer.machine.clear(); // sent as this computer's name
        // "yesterday" cannot be read as a time. The result is kept anyway, sorts behind the dated
        // ones and comes back with an empty timestamp.
        ResultRecord undated
            = record(QStringLiteral("Net"), QStringLiteral("Ann"), QStringLiteral("yesterday"));

        QVERIFY(db.insert({ hostile, summer, undated }).ok);
        // The expected records are adjusted after the insert, so what was sent still had the empty
        // machine and the unreadable time.
        summer.machine = QSysInfo::machineHostName();
        undated.timestamp.clear(); // no moment to give back
        const ResultsDatabase::Page page = db.page({}, std::nullopt);
        QVERIFY2(page.ok, qPrintable(page.error));
        // Newest first: July, January, then the undated one, although January was inserted first.
        QCOMPARE(page.records, (QList<ResultRecord> { summer, hostile, undated }));
        // Three records fit on one page, so there may be no key for another.
        QVERIFY(!page.next);
        QCOMPARE(db.page({ hostileTitle, {} }, std::nullopt).records, QList<ResultRecord> { hostile });

        pgtest::Admin admin(m_server, name);
        // isfinite() leaves out the undated row, so two moments remain, the oldest first.
        const QString epoch
            = QStringLiteral("SELECT extract(epoch FROM taken_at)::bigint FROM quizmoor_results"
                             " WHERE isfinite(taken_at) ORDER BY taken_at");
        // Qt reads the same text as local time and gives the seconds since 1970. Equal numbers
        // mean that the database holds the same instant, and not just the same digits in another
        // zone.
        QCOMPARE(admin.column(epoch),
            (QStringList { QString::number(
                               QDateTime::fromString(hostile.timestamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   .toSecsSinceEpoch()),
                QString::number(QDateTime::fromString(summer.timestamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                    .toSecsSinceEpoch()) }));
        // The details stay searchable as the text they are.
        QCOMPARE(admin.column(QStringLiteral("SELECT jsonb_typeof(details) FROM quizmoor_results LIMIT 1")),
            texts({ "string" }));
    }

    void pagesNewestFirst_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("candidate");
        QTest::newRow("all machines") << QString() << QString();
        QTest::newRow("one exam") << QStringLiteral("Exam B") << QString();
        QTest::newRow("one candidate") << QString() << QStringLiteral("cand 3");
        QTest::newRow("both") << QStringLiteral("Exam A") << QStringLiteral("cand 2");
        // No result has this title. The answer is still one page, an empty one.
        QTest::newRow("nobody") << QStringLiteral("Exam C") << QString();
    }
    void pagesNewestFirst()
    {
        QFETCH(QString, title);
        QFETCH(QString, candidate);
        // Static, so the rows of the table share it: the first one fills the database and the
        // later ones just read. Calling database() for each row would make it anew, and for that
        // reason the reading side below uses pgtest::address().
        static QList<ResultRecord> all;
        const QString name = QStringLiteral("qm_pages");
        if (all.isEmpty()) {
            ResultsDatabase filler;
            QVERIFY(filler.open(database(name)).ok);
            QVERIFY(filler.ensureSchema().ok);
            // 450 results, three to a minute: numbers 0, 1 and 2 at 08:00, 3, 4 and 5 at 08:01.
            // Even numbers are Exam B, odd ones Exam A, and the candidates repeat every five.
            // "Exam A" with "cand 2" thus takes 7, 17, 27 and so on, 45 results in all.
            const QDateTime start(QDate(2025, 3, 1), QTime(8, 0));
            // Three results share each moment, so the id decides among them.
            for (int i = 0; i < 450; ++i)
                all << record(i % 2 ? QStringLiteral("Exam A") : QStringLiteral("Exam B"),
                    QStringLiteral("cand ") + QString::number(i % 5),
                    start.addSecs(60 * (i / 3)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            QVERIFY(filler.insert(all).ok);
            // The order that the database must give: newest first, and the higher id first among
            // equal times. Comparing the timestamps as text works because they have a fixed width
            // and begin with the year. Without the id, results of the same minute could be
            // repeated or left out where one page ends and the next begins.
            std::sort(all.begin(), all.end(), [](const ResultRecord& a, const ResultRecord& b) {
                return a.timestamp != b.timestamp ? a.timestamp > b.timestamp : a.id > b.id;
            });
        }
        QList<ResultRecord> expected;
        for (const ResultRecord& r : std::as_const(all)) {
            // An empty title or candidate sets no limit, as in the filter passed to the database.
            if ((title.isEmpty() || r.examTitle == title)
                && (candidate.isEmpty() || r.candidate == candidate))
                expected << r;
        }
        ResultsDatabase db;
        QVERIFY(db.open(pgtest::address(m_server, name, QStringLiteral("quizmoor_admin"))).ok);
        int pages = 0;
        const QList<ResultRecord> read = allPages(db, { title, candidate }, &pages);
        // Checked ahead of the contents, so that missing or repeated results show up as a plain
        // difference in number.
        QCOMPARE(read.size(), expected.size());
        QCOMPARE(read, expected);
        // The division drops the remainder, so the last, partly filled page is the one added. With
        // no matches this gives 0 + 1, the single empty page.
        QCOMPARE(pages, int(expected.size()) / ResultsDatabase::pageSize + 1);
    }

    // The results page's reader: a newer filter drops the answer to an older
    // one, more pages follow on demand, and without an address it says so.
    void readerPagesForTheResultsPage()
    {
        QList<ResultRecord> all;
        const QDateTime start(QDate(2025, 6, 1), QTime(9, 0));
        // Each result is put in front of the older ones, so the list is already in the order the
        // reader must deliver. They are a minute apart, so no ties arise.
        for (int i = 0; i < 250; ++i)
            all.prepend(record(i % 2 ? QStringLiteral("A") : QStringLiteral("B"), QString(),
                start.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        FakePreferencesStore store;
        {
            const QString uri = database(QStringLiteral("qm_reader"));
            // The reader takes the address of the database from this key of the store.
            store.values.insert(QStringLiteral("results-database"), uri.toUtf8());
            ResultsDatabase filler;
            QVERIFY(filler.open(uri).ok);
            QVERIFY(filler.ensureSchema().ok);
            QVERIFY(filler.insert(all).ok);
        }
        ResultPageReader reader(&store);
        // The flag kept with each page tells the first page of a filter from one that continues
        // it.
        QList<QPair<QList<ResultRecord>, bool>> pages;
        QStringList failures;
        connect(
            &reader, &ResultPageReader::pageRead, this, [&](const QList<ResultRecord>& records, bool first) {
                pages.append({ records, first });
            });
        connect(&reader, &ResultPageReader::failed, this, [&](const QString& error) { failures << error; });

        reader.readFirst({});
        // Asked for while the first request is still under way. The answer to that one must not
        // arrive, or a page of all results would appear under the filter for A.
        reader.readFirst({ QStringLiteral("A"), {} });
        // Waits for the reader to finish and not for a page to arrive, so an answer to the dropped
        // request would still be counted below.
        QTRY_VERIFY(!reader.isReading());
        QCOMPARE(pages.size(), 1);
        // The odd numbers below 250 carry the title A, which makes 125.
        QCOMPARE(pages.first().first.size(), 125);
        QVERIFY(std::all_of(pages.first().first.cbegin(), pages.first().first.cend(),
            [](const ResultRecord& r) { return r.examTitle == QLatin1String("A"); }));
        QVERIFY(!reader.hasMore());

        pages.clear();
        reader.readFirst({});
        QTRY_COMPARE(pages.size(), 1);
        QVERIFY(pages.first().second);
        QVERIFY(reader.hasMore());
        reader.readMore();
        // The call before it is still running, so this one must be ignored. Otherwise the rest
        // could be read twice.
        reader.readMore(); // one at a time
        QTRY_COMPARE(pages.size(), 2);
        QVERIFY(!pages.last().second);
        // The two pages joined give the full list, so nothing is repeated or missing where they
        // meet.
        QCOMPARE(pages.first().first + pages.last().first, all);
        QVERIFY(!reader.hasMore());
        QVERIFY(failures.isEmpty());

        // The settings changed under it: read at the next request.
        store.values.remove(QStringLiteral("results-database"));
        // The reader was built while an address was set. It has to look at the store again with
        // this request, and report a failure that says the database is off.
        reader.readFirst({});
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains(QStringLiteral("off")), qPrintable(failures.first()));
    }

    // The outbox of a machine holds results until the database has them; a
    // second send of the same results adds nothing.
    void outboxSendsOnce()
    {
        const QString name = QStringLiteral("qm_outbox");
        ResultsDatabase db;
        QVERIFY(db.open(database(name)).ok);
        QVERIFY(db.ensureSchema().ok);
        FakePreferencesStore store;
        ResultOutbox outbox(store);
        QList<ResultRecord> records;
        for (int i = 0; i < 5; ++i)
            records << record(
                QStringLiteral("Net"), QString(), QStringLiteral("2025-02-0%1 10:00:00").arg(i + 1));
        QVERIFY(outbox.add(records).ok);
        QVERIFY(outbox.add(records.mid(0, 2)).ok); // queued once
        QCOMPARE(outbox.count(), 5);
        // The 2 does not limit the total: all five results go out in one call, and sent counts
        // them together.
        const ResultOutbox::SendOutcome first = outbox.sendTo(db, 2);
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.sent, 5);
        QCOMPARE(first.waiting, 0);
        // The outbox is empty by now and no longer knows these results, so it takes them again.
        // This time the database has to recognise them by their ids.
        QVERIFY(outbox.add(records).ok);
        QVERIFY(outbox.sendTo(db).ok);
        QCOMPARE(ids(name).size(), 5);
    }

    // A result stored before ids existed gets one when first sent, and the
    // local list keeps it, so sending the history again adds nothing.
    void givesOlderResultsAnId()
    {
        const QString name = QStringLiteral("qm_older");
        ResultsDatabase db;
        QVERIFY(db.open(database(name)).ok);
        QVERIFY(db.ensureSchema().ok);
        FakePreferencesStore store;
        ResultRecord old = record(QStringLiteral("Old"), QString(), QStringLiteral("2020-01-01 10:00:00"));
        // Results of that age have neither an id nor a machine name.
        old.id.clear();
        old.machine.clear();
        store.values.insert(QStringLiteral("results"), results::toJsonText({ old }).toUtf8());
        ResultOutbox outbox(store);
        // In the first round the result gets its id, which is written to the local list. The
        // second round has to find that id there, since a new one would make a second row.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(outbox.addLocalHistory().ok);
            QVERIFY(outbox.sendTo(db).ok);
        }
        const QList<ResultRecord> local
            = results::fromJsonText(QString::fromUtf8(store.values.value(QStringLiteral("results")))).value();
        QVERIFY(!QUuid::fromString(local.first().id).isNull());
        // A single row, under the very id that the local list holds.
        QCOMPARE(ids(name), QStringList { local.first().id });
    }

    // Thirty machines with an outbox each send 100 results at the same time
    // to a database none has set up yet.
    void thirtyMachinesAtOnce()
    {
        const QString uri = database(QStringLiteral("qm_thirty"));
        // Guards failures, which the threads write to. The set made is filled before any thread
        // starts and needs no lock.
        QMutex mutex;
        QStringList failures;
        QSet<QString> made;
        QList<QThread*> threads;
        for (int machine = 0; machine < 30; ++machine) {
            QList<ResultRecord> records;
            for (int i = 0; i < 100; ++i) {
                records << record(QStringLiteral("Exam ") + QString::number(i % 7),
                    QStringLiteral("machine ") + QString::number(machine),
                    QStringLiteral("2025-04-01 12:00:00"));
                made.insert(records.last().id);
            }
            // The records are copied into the thread, since the variable ends with this pass of
            // the loop. The address, the mutex and the failures are captured by reference and must
            // outlive the threads, which are waited for below. Store, outbox and connection are
            // made inside, so no two threads share one.
            threads << QThread::create([&, records] {
                FakePreferencesStore store;
                ResultOutbox outbox(store);
                ResultsDatabase db;
                // Each step runs if the ones before it gave no error, so the text kept is that of
                // the first failure.
                QString error = outbox.add(records).error;
                if (error.isEmpty())
                    error = db.open(uri).error;
                // All thirty may find the tables missing at the same moment, so creating them must
                // tolerate others doing the same.
                if (error.isEmpty())
                    error = db.ensureSchema().error;
                if (error.isEmpty()) {
                    const ResultOutbox::SendOutcome sent = outbox.sendTo(db, 30);
                    error = sent.ok && sent.waiting == 0 ? QString() : sent.error;
                }
                if (!error.isEmpty()) {
                    QMutexLocker lock(&mutex);
                    failures << error;
                }
            });
        }
        // Started in a loop of their own once all are prepared, so that their work overlaps as
        // much as possible.
        for (QThread* thread : std::as_const(threads))
            thread->start();
        for (QThread* thread : std::as_const(threads)) {
            // A QThread may not be deleted while it runs, so the wait must succeed first. After
            // the last one the failures can be read without the mutex.
            QVERIFY(thread->wait(QDeadlineTimer(90'000)));
            delete thread;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        const QStringList stored = ids(QStringLiteral("qm_thirty"));
        // 30 times 100. The number catches missing or repeated rows, and the comparison of sets
        // catches a row with a wrong id.
        QCOMPARE(stored.size(), 3000);
        QCOMPARE(QSet<QString>(stored.cbegin(), stored.cend()), made);
    }

    // The sender as the window uses it: the server goes away, results wait
    // with the reason shown, and arrive once it is back.
    void senderWaitsForTheServer()
    {
        const QString name = QStringLiteral("qm_sender");
        const auto store = std::make_shared<FakePreferencesStore>();
        store->values.insert(QStringLiteral("results-database"), database(name).toUtf8());
        // Left from the last run: sent at start.
        store->values.insert(QStringLiteral("results-outbox"),
            results::toJsonText(
                { record(QStringLiteral("Earlier"), QString(), QStringLiteral("2025-01-01 08:00:00")) })
                .toUtf8());
        // Declared after the store that it uses through a plain pointer, so it is destroyed before
        // it.
        ResultSender sender(store.get());
        // Listens before start(), or the signal for the result left waiting could be missed.
        QSignalSpy sent(&sender, &ResultSender::sent);
        sender.start();
        // Sending does not finish within start(). The QTRY macros keep the event loop running
        // until the condition holds or their time is up.
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(sender.waitingCount(), 0);
        sender.add(record(QStringLiteral("Before"), QString(), QStringLiteral("2025-01-01 09:00:00")));
        QTRY_COMPARE(sent.size(), 2);
        QCOMPARE(ids(name).size(), 2);

        QVERIFY(pgtest::control(m_server, QStringLiteral("halt")));
        // A failed check returns from the slot at once. The guard then brings the server back,
        // without which the tests that follow would fail too.
        auto resume = qScopeGuard([&] { pgtest::control(m_server, QStringLiteral("resume")); });
        sender.add(record(QStringLiteral("During"), QString(), QStringLiteral("2025-01-01 09:10:00")));
        sender.add(record(QStringLiteral("During"), QString(), QStringLiteral("2025-01-01 09:11:00")));
        // The results are counted as waiting before the attempt to send them has failed, so the
        // number and the error are waited for one after the other.
        QTRY_COMPARE(sender.waitingCount(), 2);
        QTRY_VERIFY(!sender.lastError().isEmpty());
        QVERIFY2(sender.lastError().contains(QStringLiteral("Could not")), qPrintable(sender.lastError()));

        // From here the server is resumed by hand, where the result can be checked. The guard
        // would otherwise do it a second time at the end.
        resume.dismiss();
        QVERIFY(pgtest::control(m_server, QStringLiteral("resume")));
        // Asks for an attempt at once, so the test does not depend on when the sender would try
        // again by itself.
        sender.sendNow();
        QTRY_COMPARE(sender.waitingCount(), 0);
        QTRY_COMPARE(sender.lastError(), QString());
        // One from the last run, one sent before the halt and two from during it.
        QCOMPARE(ids(name).size(), 4);
    }

    // Without an address the sender queues and sends nothing.
    void senderIsOffWithoutAnAddress()
    {
        const auto store = std::make_shared<FakePreferencesStore>();
        // An address of nothing but spaces counts as none.
        store->values.insert(QStringLiteral("results-database"), QByteArray("  "));
        {
            ResultSender sender(store.get());
            sender.start();
            sender.add(record(QStringLiteral("Net"), QString(), QStringLiteral("2025-01-01 09:00:00")));
            sender.sendNow();
        } // waits for the queued steps
        QVERIFY(!store->values.contains(QStringLiteral("results-outbox")));
    }

    void refusesAnAddressWithAPassword()
    {
        // The database does exist, so the refusal must come from the password in the address and
        // not from a failed connection.
        const QString uri = database(QStringLiteral("qm_password"));
        ResultsDatabase db;
        const auto opened = db.open(QString(uri).replace(
            QStringLiteral("quizmoor_admin@"), QStringLiteral("quizmoor_admin:hunter2@")));
        QVERIFY(!opened.ok);
        QVERIFY(!db.isOpen());
        QVERIFY2(opened.error.contains(QStringLiteral("password")), qPrintable(opened.error));
        // The message may say that there is a password but may not repeat it, since error texts
        // are shown and logged.
        QVERIFY(!opened.error.contains(QStringLiteral("hunter2")));
    }

    // A process that finishes attempts and sends them is killed at random
    // moments, again and again: no result is ever only in the local list
    // (but for the newest, which the next start queues again), and in the
    // end the database holds each exactly once.
    void killedSenderLosesNothing()
    {
        const QString name = QStringLiteral("qm_kill");
        const QString uri = database(name);
        // This process and the child share the folder: the child writes its lists there, and the
        // store below reads them after each kill.
        QTemporaryDir prefs;
        FilePreferencesStore store(prefs.path());
        const int count = 40;
        // A key that was never written gives an empty list, as after a kill before the first
        // result. Text that is there must be readable: value() accepts no damaged list, so a file
        // left half-written by a kill fails the test.
        const auto idsOf = [&](const char* key) {
            const StoredValue value = store.read(QString::fromLatin1(key));
            QStringList list;
            if (value.state == StoredValue::State::Read) {
                const QList<ResultRecord> records
                    = results::fromJsonText(QString::fromUtf8(value.bytes)).value();
                for (const ResultRecord& r : records)
                    list << r.id;
            }
            return list;
        };
        int kills = 0;
        // Killed 30 times (unless it is done before), then left to finish.
        for (int round = 0; round <= 30; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quizmoor.db.info=false"));
            child.setProcessEnvironment(environment);
            child.start(
                QStringLiteral(QUIZMOOR_OUTBOX_SENDER), { prefs.path(), uri, QString::number(count) });
            QVERIFY(child.waitForStarted());
            // The child gets between 20 and 299 milliseconds, so the kill can hit any step from
            // starting up to sending. The last round has two minutes. If the child ends by itself
            // in any round, it must report success, and the loop is over.
            if (child.waitForFinished(round < 30 ? QRandomGenerator::global()->bounded(20, 300) : 120'000)) {
                QCOMPARE(child.exitStatus(), QProcess::NormalExit);
                QCOMPARE(child.exitCode(), 0);
                break;
            }
            child.kill();
            // The child has to be gone before its files and rows are read, or they could still
            // change between the three reads.
            child.waitForFinished();
            ++kills;
            const QStringList local = idsOf("results");
            const QStringList waiting = idsOf("results-outbox");
            const QStringList stored = ids(name);
            // A result enters the local list before the outbox, so a kill may leave it in the
            // first alone but never in the second alone.
            for (const QString& id : waiting)
                QVERIFY2(local.contains(id), "a queued result is not in the local list");
            // Starts at 1 because index 0 is the newest result: a kill between the two writes
            // leaves it in the local list without having been queued. The older ones had their
            // turn, so each must be waiting or in the database. Being in both is allowed, as when
            // the kill comes after the insert and before the outbox is cleared.
            for (qsizetype i = 1; i < local.size(); ++i)
                QVERIFY2(waiting.contains(local.at(i)) || stored.contains(local.at(i)),
                    qPrintable(QStringLiteral("result %1 of %2 lost after kill %3")
                                   .arg(i)
                                   .arg(local.size())
                                   .arg(kills)));
        }
        // If the child had finished in the first round, nothing would have been interrupted and
        // the test would prove nothing.
        QVERIFY(kills > 0);
        QStringList local = idsOf("results");
        QCOMPARE(local.size(), count);
        QCOMPARE(idsOf("results-outbox"), QStringList());
        // The local list is newest first, while ids() returns sorted text. Once both are sorted,
        // equality means that each result is in the database exactly once and that nothing else
        // is.
        local.sort();
        QCOMPARE(ids(name), local);
    }
};

// Runs with a QCoreApplication and no graphical one. The event loop that the reader and the sender
// rely on works without a display.
QTEST_GUILESS_MAIN(TstResultsDatabase)
#include "tst_resultsdatabase.moc"
