#include "host/FilePreferencesStore.h"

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
    return m_directory + u'/' + QString::fromLatin1(safe) + QStringLiteral(".value");
}

std::optional<QString> FilePreferencesStore::read(const QString& key)
{
    QFile file(fileForKey(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

bool FilePreferencesStore::write(const QString& key, const QString& value)
{
    if (!QDir().mkpath(m_directory))
        return false;
    return atomicfile::replace(fileForKey(key), value.toUtf8(), m_hooks).ok;
}

} // namespace quizmoor
