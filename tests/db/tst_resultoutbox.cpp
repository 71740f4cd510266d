#include "db/ResultOutbox.h"
#include "db/ResultsDatabase.h"
#include "support/FakeServices.h"

#include <QTest>
#include <QUuid>

using namespace quizmoor;
using test::FakePreferencesStore;

namespace {

const QString outboxKey = QStringLiteral("results-outbox");
const QString localKey = QStringLiteral("results");

ResultRecord record(const QString& title, bool withId = true)
{
    ResultRecord r { QStringLiteral("ann"), title, 1, 2, 50, false, QStringLiteral("2025-01-02 09:30:00"),
        QString() };
    if (withId)
        r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return r;
}

QList<ResultRecord> stored(FakePreferencesStore& store, const QString& key)
{
    return results::fromJsonText(QString::fromUtf8(store.values.value(key))).value_or(QList<ResultRecord>());
}

QStringList titles(const QList<ResultRecord>& records)
{
    QStringList list;
    for (const ResultRecord& r : records)
        list << r.examTitle;
    return list;
}

} // namespace

// The outbox without a server: what is kept, what is refused.
class TstResultOutbox : public QObject {
    Q_OBJECT

private slots:
    // An outbox that cannot be read is never written over and never sent
    // from; the reason is told.
    void leavesAnUnreadableOutboxAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: the store cannot read the value
        QTest::newRow("cannot be read") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("[{\"id\":");
        QTest::newRow("not a list") << QByteArray("{\"id\":\"x\"}");
        QTest::newRow("not UTF-8") << QByteArray("[\"\xFF\"]");
    }
    void leavesAnUnreadableOutboxAlone()
    {
        QFETCH(QByteArray, bytes);
        FakePreferencesStore store;
        if (bytes.isNull())
            store.unreadable.insert(outboxKey, QStringLiteral("Permission denied"));
        else
            store.values.insert(outboxKey, bytes);
        ResultOutbox outbox(store);
        QCOMPARE(outbox.count(), -1);
        const StoreResult added = outbox.add({ record(QStringLiteral("Net")) });
        QVERIFY(!added.ok);
        QVERIFY2(added.error.startsWith(QStringLiteral("The results waiting to be sent cannot be read: ")),
            qPrintable(added.error));
        ResultsDatabase database;
        const ResultOutbox::SendOutcome sent = outbox.sendTo(database);
        QVERIFY(!sent.ok);
        QCOMPARE(sent.error, added.error);
        QCOMPARE(store.values.value(outboxKey), bytes);
        QVERIFY(store.writes.isEmpty());
    }

    // A failed send keeps every result; ids already waiting are not queued twice.
    void keepsWhatWasNotSent()
    {
        FakePreferencesStore store;
        ResultOutbox outbox(store);
        const ResultRecord a = record(QStringLiteral("A"));
        const ResultRecord b = record(QStringLiteral("B"));
        QVERIFY(outbox.add({ a, b }).ok);
        QVERIFY(outbox.add({ b }).ok);
        ResultsDatabase closed;
        const ResultOutbox::SendOutcome sent = outbox.sendTo(closed);
        QVERIFY(!sent.ok);
        QCOMPARE(sent.error, QStringLiteral("Not connected to the results database."));
        QCOMPARE(sent.sent, 0);
        QCOMPARE(sent.waiting, 2);
        QCOMPARE(stored(store, outboxKey), (QList<ResultRecord> { a, b }));
        QVERIFY(outbox.remove({ a.id }).ok);
        QCOMPARE(stored(store, outboxKey), QList<ResultRecord> { b });
    }

    // A result without an id is given one in the local list before it waits,
    // and the same attempt queued again keeps it.
    void givesIdsThroughTheLocalList()
    {
        FakePreferencesStore store;
        const ResultRecord old = record(QStringLiteral("Old"), false);
        const ResultRecord known = record(QStringLiteral("Known"));
        store.values.insert(localKey, results::toJsonText({ known, old }).toUtf8());
        ResultOutbox outbox(store);
        QVERIFY(outbox.add({ old }).ok);
        const QList<ResultRecord> local = stored(store, localKey);
        QVERIFY(!QUuid::fromString(local.at(1).id).isNull());
        QCOMPARE(stored(store, outboxKey).first().id, local.at(1).id);
        QVERIFY(outbox.add({ old }).ok);
        QVERIFY(outbox.addLocalHistory().ok);
        QCOMPARE(titles(stored(store, outboxKey)),
            (QStringList { QStringLiteral("Old"), QStringLiteral("Known") }));
        QCOMPARE(stored(store, localKey), local);
    }

    // At start the newest local results wait again, for a crash between
    // storing a result and queueing it; older ones and queued ones do not.
    void requeuesTheNewest()
    {
        FakePreferencesStore store;
        QList<ResultRecord> local;
        for (const char* title : { "E", "D", "C", "B", "A" })
            local << record(QString::fromLatin1(title), title[0] != 'D');
        store.values.insert(localKey, results::toJsonText(local).toUtf8());
        ResultOutbox outbox(store);
        QVERIFY(outbox.add({ local.at(0) }).ok);
        QVERIFY(outbox.requeueNewest(3).ok);
        QCOMPARE(titles(stored(store, outboxKey)),
            (QStringList { QStringLiteral("E"), QStringLiteral("C"), QStringLiteral("B") }));
    }
};

QTEST_GUILESS_MAIN(TstResultOutbox)
#include "tst_resultoutbox.moc"
