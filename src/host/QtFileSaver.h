#pragma once

#include "platform/FileSaver.h"

#include <QPointer>
#include <QWidget>

namespace quizmoor {

// Asks where to save, starting in the user's Documents folder with the
// proposed name, and writes the bytes atomically: a failed save leaves any
// existing file as it was.
class QtFileSaver : public FileSaver {
public:
    explicit QtFileSaver(QWidget* parent);

    void save(const QString& proposedName, const QString& mimeType, const QByteArray& bytes,
        Callback done) override;

    static SaveResult writeAtomically(const QString& path, const QByteArray& bytes);

private:
    QPointer<QWidget> m_parent;
};

} // namespace quizmoor
