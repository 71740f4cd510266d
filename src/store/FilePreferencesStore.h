#pragma once

#include "platform/PreferencesStore.h"
#include "store/AtomicFile.h"

namespace quizmoor {

// One file per key under a folder of the user's application data, holding
// the value as it is. Values are replaced atomically, so an interrupted
// write keeps the previous value whole.
class FilePreferencesStore : public PreferencesStore {
public:
    // hooks replace the file operations, for fault injection in tests.
    explicit FilePreferencesStore(QString directory, atomicfile::Hooks hooks = {});

    static QString defaultLocation();

    StoredValue read(const QString& key) override;
    // Without reading the value, which may be large.
    bool exists(const QString& key) override;
    StoreResult write(const QString& key, const QByteArray& value) override;
    StoreResult remove(const QString& key) override;
    // Holds a lock file beside the value (".<file>.update-lock") for the
    // whole read and write; a lock left by a process that died is taken over.
    StoreResult update(const QString& key, const Change& change) override;

    QString fileForKey(const QString& key) const;

private:
    QString m_directory;
    atomicfile::Hooks m_hooks;
};

} // namespace quizmoor
