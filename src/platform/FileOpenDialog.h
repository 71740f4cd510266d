#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quizmoor {

struct OpenedFile {
    QString name;
    QString path;
    QByteArray bytes;
    QString error; // why the chosen file could not be read, in the user's words
    // Only chosen, not read yet: the caller reads path on a worker, so a
    // large file never holds up the window.
    bool deferred = false;
};

// Lets the user choose one file among a labelled group of extensions.
class FileOpenDialog {
public:
    static constexpr const char* serviceName = "fileOpenDialog";
    using Callback = std::function<void(std::optional<OpenedFile>)>;

    virtual ~FileOpenDialog() = default;
    // extensions are given without dots ("exam", "txt"). done receives
    // nothing when the user cancelled, a file with an error text when the
    // chosen file could not be read, or a deferred file to be read from its path.
    virtual void openFile(const QString& groupLabel, const QStringList& extensions, Callback done) = 0;
};

} // namespace quizmoor
