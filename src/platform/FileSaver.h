#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quizmoor {

struct SaveResult {
    enum class Outcome { Saved, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    QString path; // where the bytes went, when saved
    QString error; // a readable reason, when failed

    bool saved() const { return outcome == Outcome::Saved; }
};

// Stores bytes in a file the user chooses, starting from a proposed name.
// The place is asked for first, so the dialog opens at once and the caller
// makes the bytes afterwards, off the UI thread if they are large.
class FileSaver {
public:
    static constexpr const char* serviceName = "fileSaver";
    using PathCallback = std::function<void(std::optional<QString>)>;

    virtual ~FileSaver() = default;
    // done receives the chosen path, or nothing when the user cancelled.
    virtual void choosePath(const QString& proposedName, const QString& mimeType, PathCallback done) = 0;
    // Writes the bytes to path in one step. Called from a worker thread.
    virtual SaveResult write(const QString& path, const QByteArray& bytes) = 0;
};

} // namespace quizmoor
