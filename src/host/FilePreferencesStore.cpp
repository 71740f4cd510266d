/*
 * Keeps each preference as a UTF-8 file whose name is derived from its key. Reading and writing
 * share fileForKey(), so a change to its encoding would orphan the values already stored. Nothing
 * is cached: each read goes to the disk, and failures are logged and shown in the return value.
 */
#include "host/FilePreferencesStore.h"

#include "host/Logging.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace quizmoor {

FilePreferencesStore::FilePreferencesStore(QString directory, atomicfile::Hooks hooks)
    : m_directory(std::move(directory))
    , m_hooks(std::move(hooks))
{ }

QString FilePreferencesStore::defaultLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences");
}

QString FilePreferencesStore::fileForKey(const QString& key) const
{
    // Keys become file names: anything but letters, digits, '-' and '_' is
    // percent-encoded, so no key can reach outside the folder.
    const QByteArray safe = QUrl::toPercentEncoding(key, QByteArray(), QByteArrayLiteral(".~"));
    // For example, "a/b.c" becomes "a%2Fb%2Ec.value". '%' is encoded as well, so the key "a%2Fb"
    // gets a file of its own.
    return m_directory + u'/' + QString::fromLatin1(safe) + QStringLiteral(".value");
}

std::optional<QString> FilePreferencesStore::read(const QString& key)
{
    QFile file(fileForKey(key));
    // A missing file is normal for a key never written, so it is not logged, though the caller
    // gets the same nullopt as for the failures below.
    if (!file.exists())
        return std::nullopt; // no value yet
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHost) << "preference" << key << "cannot be opened:" << file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so without this check a cut-off value
    // would pass as the stored one.
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcHost) << "preference" << key << "cannot be read:" << file.errorString();
        return std::nullopt;
    }
    return QString::fromUtf8(bytes);
}

bool FilePreferencesStore::write(const QString& key, const QString& value)
{
    if (!QDir().mkpath(m_directory)) {
        qCWarning(lcHost) << "preference" << key << "not stored: the folder" << m_directory
                          << "cannot be created";
        return false;
    }
    const atomicfile::Result result = atomicfile::replace(fileForKey(key), value.toUtf8(), m_hooks);
    if (!result.ok)
        qCWarning(lcHost) << "preference" << key << "not stored:" << result.error;
    return result.ok;
}

} // namespace quizmoor
