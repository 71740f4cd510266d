#pragma once

#include <QString>

#include <optional>

namespace quizmoor {

// A per-user key-value store of texts that survives the end of the program.
class PreferencesStore {
public:
    static constexpr const char* serviceName = "preferencesStore";

    virtual ~PreferencesStore() = default;
    // Nothing when the key has no value or the store cannot be read.
    virtual std::optional<QString> read(const QString& key) = 0;
    // False when the value could not be stored; the previous value is then kept.
    virtual bool write(const QString& key, const QString& value) = 0;
};

} // namespace quizmoor
