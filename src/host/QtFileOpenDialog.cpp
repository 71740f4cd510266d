/*
 * Lets the user choose a file and reads a file's content as two separate steps. openFile() reports
 * only the name and path, and readFile() later loads the bytes for a path.
 */
#include "host/QtFileOpenDialog.h"

#include "core/import/FileReader.h"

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
    // Label "Exams" with extensions exam and txt gives "Exams (*.exam *.txt)", the form in which
    // Qt expects a filter.
    const QString filter = groupLabel + QStringLiteral(" (") + patterns.join(u' ') + u')';
    // Returns only after the dialog is closed, so done runs before openFile() returns. An empty
    // path means the user cancelled.
    const QString path = QFileDialog::getOpenFileName(m_parent, QStringLiteral("Open"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
    if (path.isEmpty()) {
        done(std::nullopt);
        return;
    }
    OpenedFile chosen;
    chosen.name = QFileInfo(path).fileName();
    chosen.path = path;
    // Marks that bytes is still empty because nothing has been read yet.
    chosen.deferred = true;
    done(std::move(chosen));
}

OpenedFile QtFileOpenDialog::readFile(const QString& path)
{
    OpenedFile result;
    result.path = path;
    result.name = QFileInfo(path).fileName();
    fileread::Result read = fileread::readWhole(path);
    result.bytes = std::move(read.bytes);
    // A failed read is not signalled separately; the caller has to look at error.
    result.error = std::move(read.error);
    return result;
}

} // namespace quizmoor
