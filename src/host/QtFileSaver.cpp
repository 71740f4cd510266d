/*
 * Asks for a save path with a modal dialog, then writes the bytes in a separate call that may run
 * on a worker thread. choosePath calls done once before it returns, with the path or with nothing;
 * write goes through the static writeAtomically, which touches no widget.
 */
#include "host/QtFileSaver.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace quizmoor {

QtFileSaver::QtFileSaver(QWidget* parent)
    : m_parent(parent)
{ }

void QtFileSaver::choosePath(const QString& proposedName, const QString& mimeType, PathCallback done)
{
    QFileDialog dialog(m_parent, QStringLiteral("Save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(proposedName);
    // The last suffix of the proposed name drives both the filter and the completion: "quiz.exam"
    // gives "EXAM files (*.exam)", and a typed "notes" becomes "notes.exam".
    const QString suffix = QFileInfo(proposedName).suffix();
    if (!suffix.isEmpty()) {
        dialog.setDefaultSuffix(suffix);
        dialog.setNameFilters({ QStringLiteral("%1 files (*.%2)").arg(suffix.toUpper(), suffix),
            QStringLiteral("All files (*)") });
    }
    Q_UNUSED(mimeType);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        done(std::nullopt);
        return;
    }
    done(dialog.selectedFiles().constFirst());
}

SaveResult QtFileSaver::write(const QString& path, const QByteArray& bytes)
{
    return writeAtomically(path, bytes);
}

SaveResult QtFileSaver::writeAtomically(
    const QString& path, const QByteArray& bytes, const atomicfile::Hooks& hooks)
{
    const atomicfile::Result result = atomicfile::replace(path, bytes, hooks);
    // The path is returned on failure too, so the caller can name the file.
    if (!result.ok)
        return { SaveResult::Outcome::Failed, path, result.error };
    return { SaveResult::Outcome::Saved, path, {} };
}

} // namespace quizmoor
