// Finishes attempts the way the program does, for the kill test: each result
// goes to the local results list first, then to the outbox, then to the
// database. At start it queues the newest local results again and sends
// what waits, as the program's sender does.
//
//   outbox_sender PREFERENCES_FOLDER URI COUNT
// Exits 0 once the local list holds COUNT results and the outbox is empty.

#include "core/model/ResultRecord.h"
#include "db/ResultOutbox.h"
#include "db/ResultSender.h"
#include "db/ResultsDatabase.h"
#include "store/FilePreferencesStore.h"

#include <QCoreApplication>
#include <QUuid>

#include <cstdio>

using namespace quizmoor;

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 3;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    FilePreferencesStore store(QString::fromLocal8Bit(argv[1]));
    const int count = QByteArray(argv[3]).toInt();
    ResultOutbox outbox(store);
    ResultsDatabase database;
    if (const auto opened = database.open(QString::fromLocal8Bit(argv[2])); !opened.ok)
        return fail(opened.error);
    if (const auto schema = database.ensureSchema(); !schema.ok)
        return fail(schema.error);
    if (const StoreResult queued = outbox.requeueNewest(ResultSender::requeuedAtStart); !queued.ok)
        return fail(queued.error);
    if (const auto sent = outbox.sendTo(database); !sent.ok)
        return fail(sent.error);

    const QString key = QString::fromLatin1(results::storeKey);
    for (;;) {
        ResultRecord record { QStringLiteral("ann"), QStringLiteral("Kill"), 1, 2, 50, false,
            QStringLiteral("2025-06-01 10:00:00"), QStringLiteral("{\"n\":1}") };
        record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        bool full = false;
        // Newest first, as the results list keeps them.
        const StoreResult stored
            = store.update(key, [&](const StoredValue& current) -> std::optional<QByteArray> {
                  QList<ResultRecord> records;
                  if (current.state == StoredValue::State::Read)
                      records = results::fromJsonText(QString::fromUtf8(current.bytes))
                                    .value_or(QList<ResultRecord>());
                  if (records.size() >= count) {
                      full = true;
                      return std::nullopt;
                  }
                  records.prepend(record);
                  return results::toJsonText(records).toUtf8();
              });
        if (!stored.ok)
            return fail(stored.error);
        if (full)
            break;
        if (const StoreResult queued = outbox.add({ record }); !queued.ok)
            return fail(queued.error);
        if (const auto sent = outbox.sendTo(database); !sent.ok)
            return fail(sent.error);
    }
    return outbox.count() == 0 ? 0 : fail(QStringLiteral("results still wait"));
}
