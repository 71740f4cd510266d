#include "store/FilePreferencesStore.h"

#include "core/model/PreferencesFiles.h"
#include "store/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace quizmoor {

namespace {

constexpr int updateLockTimeoutMs = 10000;

} // namespace

FilePreferencesStore::FilePreferencesStore(QString directory, atomicfile::Hooks hooks)
    : m_directory(std::move(directory))
    , m_hooks(std::move(hooks))
{ }

QString FilePreferencesStore::defaultLocation()
{
    return preferencesfiles::defaultFolder();
}

QString FilePreferencesStore::fileForKey(const QString& key) const
{
    return preferencesfiles::fileForKey(m_directory, key);
}

StoredValue FilePreferencesStore::read(const QString& key)
{
    const QFileInfo info(fileForKey(key));
    if (!info.exists() && !info.isSymLink())
        return {}; // no value yet
    if (!info.isFile()) {
        qCWarning(lcStore) << "preference" << key << "cannot be read: it is not a file";
        return { StoredValue::State::Unreadable, {}, QStringLiteral("It is not a file.") };
    }
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "preference" << key << "cannot be opened:" << file.errorString();
        return { StoredValue::State::Unreadable, {}, file.errorString() };
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcStore) << "preference" << key << "cannot be read:" << file.errorString();
        return { StoredValue::State::Unreadable, {}, file.errorString() };
    }
    return { StoredValue::State::Read, std::move(bytes), {} };
}

bool FilePreferencesStore::exists(const QString& key)
{
    const QFileInfo info(fileForKey(key));
    return info.exists() || info.isSymLink();
}

StoreResult FilePreferencesStore::write(const QString& key, const QByteArray& value)
{
    if (!QDir().mkpath(m_directory)) {
        qCWarning(lcStore) << "preference" << key << "not stored: the folder" << m_directory
                           << "cannot be created";
        return { false, QStringLiteral("The folder ") + m_directory + QStringLiteral(" cannot be created.") };
    }
    const atomicfile::Result result = atomicfile::replace(fileForKey(key), value, m_hooks);
    if (!result.ok)
        qCWarning(lcStore) << "preference" << key << "not stored:" << result.error;
    return { result.ok, result.error };
}

StoreResult FilePreferencesStore::remove(const QString& key)
{
    QFile file(fileForKey(key));
    const QFileInfo info(file.fileName());
    if (!info.exists() && !info.isSymLink())
        return { true, {} };
    if (!file.remove()) {
        qCWarning(lcStore) << "preference" << key << "not removed:" << file.errorString();
        return { false, file.errorString() };
    }
    return { true, {} };
}

StoreResult FilePreferencesStore::update(const QString& key, const Change& change)
{
    if (!QDir().mkpath(m_directory)) {
        qCWarning(lcStore) << "preference" << key << "not updated: the folder" << m_directory
                           << "cannot be created";
        return { false, QStringLiteral("The folder ") + m_directory + QStringLiteral(" cannot be created.") };
    }
    // Distinct from the lock of the atomic replace, which is taken inside.
    const QFileInfo target(fileForKey(key));
    QLockFile lock(m_directory + QStringLiteral("/.") + target.fileName() + QStringLiteral(".update-lock"));
    if (!atomicfile::takeLock(lock, updateLockTimeoutMs)) {
        const QString error = lock.error() == QLockFile::LockFailedError
            ? QStringLiteral("Another instance of the program is writing it.")
            : QStringLiteral("The folder does not allow a lock file.");
        qCWarning(lcStore) << "preference" << key << "not updated:" << error;
        return { false, error };
    }
    const std::optional<QByteArray> next = change(read(key));
    if (!next)
        return { true, {} };
    return write(key, *next);
}

} // namespace quizmoor
