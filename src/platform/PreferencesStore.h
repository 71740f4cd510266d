#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quizmoor {

// What a key holds now. A value that exists but cannot be read is told
// apart from no value, so that nobody writes over it unknowingly.
struct StoredValue {
    enum class State { Absent, Read, Unreadable };
    State state = State::Absent;
    QByteArray bytes; // Read: the value as stored, byte for byte
    QString error; // Unreadable: why, readable by the user
};

struct StoreResult {
    bool ok = false;
    QString error; // when not ok: why, readable by the user
};

// A per-user key-value store of byte values that survives the end of the
// program and is shared by every running instance.
class PreferencesStore {
public:
    static constexpr const char* serviceName = "preferencesStore";
    // Given what is stored now, the new value; nothing leaves the value as it is.
    using Change = std::function<std::optional<QByteArray>(const StoredValue& current)>;

    virtual ~PreferencesStore() = default;
    virtual StoredValue read(const QString& key) = 0;
    // Something, readable or not, is stored under key.
    virtual bool exists(const QString& key) { return read(key).state != StoredValue::State::Absent; }
    // When not ok, the previous value is kept.
    virtual StoreResult write(const QString& key, const QByteArray& value) = 0;
    // Ok also when nothing was stored under key.
    virtual StoreResult remove(const QString& key) = 0;
    // Reads, changes and writes the value while no other instance can, so
    // changes of two instances never overwrite each other. Ok also when
    // change left the value as it is.
    virtual StoreResult update(const QString& key, const Change& change) = 0;
};

} // namespace quizmoor
