#include "host/QtFileOpenDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace quizmoor {

QtFileOpenDialog::QtFileOpenDialog(QWidget* parent)
    : m_parent(parent)
{ }

void QtFileOpenDialog::openFile(const QString& groupLabel, const QStringList& extensions, Callback done)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    const QString filter = groupLabel + QStringLiteral(" (") + patterns.join(u' ') + u')';
    const QString path = QFileDialog::getOpenFileName(m_parent, QStringLiteral("Open"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
    if (path.isEmpty()) {
        done(std::nullopt);
        return;
    }
    done(readFile(path));
}

OpenedFile QtFileOpenDialog::readFile(const QString& path)
{
    OpenedFile result;
    result.path = path;
    result.name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        result.bytes.clear();
    }
    return result;
}

} // namespace quizmoor
