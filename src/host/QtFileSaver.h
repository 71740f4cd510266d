#pragma once

#include "platform/FileSaver.h"
#include "store/AtomicFile.h"

#include <QPointer>
#include <QWidget>

namespace quizmoor {

// Asks where to save, starting in the user's Documents folder with the
// proposed name, and writes the bytes atomically: a failed save leaves any
// existing file as it was.
class QtFileSaver : public FileSaver {
public:
    explicit QtFileSaver(QWidget* parent);

    void choosePath(const QString& proposedName, const QString& mimeType, PathCallback done) override;
    SaveResult write(const QString& path, const QByteArray& bytes) override;

    // hooks replace the file operations, for fault injection in tests.
    static SaveResult writeAtomically(
        const QString& path, const QByteArray& bytes, const atomicfile::Hooks& hooks = {});

private:
    QPointer<QWidget> m_parent;
};

} // namespace quizmoor
