#pragma once

#include "core/model/ResultRecord.h"
#include "platform/PreferencesStore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quizmoor {

class ResultsDatabase;

// The results waiting for the shared database, in the preferences store under
// results::outboxKey, stored like the results list. Every change is an
// update() of the store, so the program and quizmoor-cli, or two running
// copies, never write over each other's results.
//
// A result leaves the outbox only after the transaction that stored it has
// ended, so a process killed at any moment leaves each result in the outbox,
// in the database or in both; its id makes a second send harmless.
class ResultOutbox {
public:
    struct Contents {
        std::optional<QList<ResultRecord>> records; // nothing when unreadable
        QString error;
    };
    struct SendOutcome {
        bool ok = false; // the outbox was empty afterwards as far as this send knew
        QString error; // why not, in words
        int sent = 0; // results taken out of the outbox
        int waiting = 0; // results still in it (-1: unknown)
    };

    explicit ResultOutbox(PreferencesStore& store);

    Contents contents() const;
    // Results waiting, or -1 when the outbox cannot be read.
    int count() const;
    // Appends the records whose ids are not waiting already. Records without
    // a valid id get one, also in the local results list.
    StoreResult add(const QList<ResultRecord>& records);
    StoreResult remove(const QStringList& ids);

    // Queues the newest count results of the local list that carry an id:
    // the ones a process killed between storing a result and queueing it may
    // have left out. A result sent already is stored once all the same.
    StoreResult requeueNewest(int count);
    // Queues every local result, giving ids to those without.
    StoreResult addLocalHistory();

    // Sends what waits, batch by batch, each in one transaction, and takes
    // what has been stored out. Stops at the first failure.
    SendOutcome sendTo(ResultsDatabase& database, int batchSize = 100);

private:
    // Gives every record without a valid id one, reusing the id of an equal
    // local result that has one, and writes the new ids to the local list
    // before the caller stores them anywhere else.
    StoreResult giveIds(QList<ResultRecord>& records);

    PreferencesStore& m_store;
};

} // namespace quizmoor
