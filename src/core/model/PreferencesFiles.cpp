/*
 * Builds the paths of the preference files from folder and key, without creating anything on disk.
 */
#include "core/model/PreferencesFiles.h"

#include <QStandardPaths>
#include <QUrl>

namespace quizmoor::preferencesfiles {

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences");
}

QString fileForKey(const QString& folder, const QString& key)
{
    // '.' and '~' would otherwise stay as they are; listed here, "a.b" becomes "a%2Eb.value".
    const QByteArray safe = QUrl::toPercentEncoding(key, QByteArray(), QByteArrayLiteral(".~"));
    return folder + u'/' + QString::fromLatin1(safe) + QStringLiteral(".value");
}

} // namespace quizmoor::preferencesfiles
