#pragma once

#include "platform/PreferencesStore.h"

namespace quizmoor {

// One file per key under a folder of the user's application data, holding
// the value as it is. Values are replaced atomically, so an interrupted
// write keeps the previous value whole.
class FilePreferencesStore : public PreferencesStore {
public:
    explicit FilePreferencesStore(QString directory);

    static QString defaultLocation();

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;

    QString fileForKey(const QString& key) const;

private:
    QString m_directory;
};

} // namespace quizmoor
